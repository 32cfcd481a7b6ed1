/*
 * Loads a VST3 module, enters it through its exported functions and holds its factory until
 * destruction. load fills an object step by step and hands it out only when every required step
 * has worked; on a failure the unique_ptr runs the destructor, which undoes just the steps already
 * taken. The query methods forward to the factory pointers: pluginFactory is never null in a
 * module that load returned, while the other two can be and are checked on use.
 */
#include "Vst3Module.h"

#include "HostText.h"

#include <cstring>

namespace vst3host
{
using namespace Steinberg;

namespace
{
using EntryFunction = bool (PLUGIN_API*)();

std::string lastErrorText (const char* what)
{
    return std::string (what) + " (error " + std::to_string (GetLastError()) + ")";
}

// Null when the library has no export of that name. load treats that as fatal for GetPluginFactory
// only.
template <typename Function> Function exportedFunction (HMODULE library, const char* name)
{
    // NOTE: GetProcAddress hands out a FARPROC; a detour through void* keeps GCC's
    // -Wcast-function-type quiet about the conversion to the real signature.
    return reinterpret_cast<Function> (reinterpret_cast<void*> (GetProcAddress (library, name)));
}

std::wstring loadablePath (const std::string& path)
{
    auto widePath = toWide (path);

    // A bundle folder: VST3 hosts on Windows load the DLL that carries the bundle's own name.
    const auto attributes = GetFileAttributesW (widePath.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
    // first. A missing path then goes on as a file path, and LoadLibraryW reports the failure.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    {
        while (!widePath.empty() && (widePath.back() == L'\\' || widePath.back() == L'/'))
            widePath.pop_back();
        const auto bundleNameStart = widePath.find_last_of (L"\\/");
        const auto bundleName =
            bundleNameStart == std::wstring::npos ? widePath : widePath.substr (bundleNameStart + 1);
        return widePath + L"\\Contents\\x86_64-win\\" + bundleName;
    }

    // NOTE: LoadLibraryW appends ".dll" to a file name without an extension; a final dot tells it
    // the name has none, so a module copied to e.g. "Pellam12345" loads under that very name.
    const auto nameStart = widePath.find_last_of (L"\\/");
    const auto name = nameStart == std::wstring::npos ? widePath : widePath.substr (nameStart + 1);
    // Only the last path component counts: C:\v1.2\Pellam still gets its dot, although the folder
    // name holds one.
    if (name.find (L'.') == std::wstring::npos)
        widePath += L'.';
    return widePath;
}
} // namespace

std::unique_ptr<Vst3Module> Vst3Module::load (const std::string& path, std::string& error)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Vst3Module> module (new Vst3Module());
    module->modulePath = path;
    module->library = LoadLibraryW (loadablePath (path).c_str());
    if (module->library == nullptr)
    {
        error = lastErrorText (("LoadLibraryW failed for " + path).c_str());
        return nullptr;
    }

    auto initDll = exportedFunction<EntryFunction> (module->library, "InitDll");
    auto exitDll = exportedFunction<EntryFunction> (module->library, "ExitDll");
    module->getFactory = exportedFunction<FactoryFunction> (module->library, "GetPluginFactory");
    if (module->getFactory == nullptr)
    {
        error = "the module exports no GetPluginFactory: " + path;
        return nullptr;
    }
    // InitDll is optional: a module without it goes straight on to its factory. When it returns
    // false, exitDll is still null, so the destructor only frees the library.
    if (initDll != nullptr && !initDll())
    {
        error = "InitDll failed: " + path;
        return nullptr;
    }
    // Only a module whose InitDll succeeded gets ExitDll.
    module->exitDll = exitDll;

    // GetPluginFactory hands over one reference.
    module->pluginFactory = owned (module->getFactory());
    if (module->pluginFactory == nullptr)
    {
        error = "GetPluginFactory returned no factory: " + path;
        return nullptr;
    }
    // A null result here is no failure: classInfo2 and classInfoW answer kNoInterface then.
    module->pluginFactory2 = queryInterface<IPluginFactory2> (module->pluginFactory, IPluginFactory2_iid);
    module->pluginFactory3 = queryInterface<IPluginFactory3> (module->pluginFactory, IPluginFactory3_iid);

    // Made even when no IPluginFactory3 takes it, because hostApplication() dereferences it.
    module->host = owned (new HostApplication());
    if (module->pluginFactory3 != nullptr)
        module->pluginFactory3->setHostContext (module->host);
    return module;
}

// The factory's code lies in the DLL, so all three references must go before ExitDll and
// FreeLibrary. The host object is released after this body, when the members are destroyed.
Vst3Module::~Vst3Module()
{
    pluginFactory3 = nullptr;
    pluginFactory2 = nullptr;
    pluginFactory = nullptr;
    if (library != nullptr)
    {
        if (exitDll != nullptr)
            exitDll();
        FreeLibrary (library);
    }
}

tresult Vst3Module::factoryInfo (PFactoryInfo& info) const
{
    return pluginFactory->getFactoryInfo (&info);
}

int32 Vst3Module::classCount() const
{
    return pluginFactory->countClasses();
}

tresult Vst3Module::classInfo (int32 index, PClassInfo& info) const
{
    return pluginFactory->getClassInfo (index, &info);
}

tresult Vst3Module::classInfo2 (int32 index, PClassInfo2& info) const
{
    return pluginFactory2 != nullptr ? pluginFactory2->getClassInfo2 (index, &info) : kNoInterface;
}

tresult Vst3Module::classInfoW (int32 index, PClassInfoW& info) const
{
    return pluginFactory3 != nullptr ? pluginFactory3->getClassInfoUnicode (index, &info) : kNoInterface;
}

bool Vst3Module::findClass (const char* category, TUID classId) const
{
    for (int32 i = 0; i < classCount(); ++i)
    {
        PClassInfo info;
        // A class whose info cannot be read is skipped, and classId is written only on a match.
        if (classInfo (i, info) == kResultOk && fieldText (info.category, sizeof (info.category)) == category)
        {
            std::memcpy (classId, info.cid, sizeof (TUID));
            return true;
        }
    }
    return false;
}

tresult Vst3Module::createInstance (const TUID classId, const TUID iid, void** object) const
{
    return pluginFactory->createInstance (classId, iid, object);
}
} // namespace vst3host
