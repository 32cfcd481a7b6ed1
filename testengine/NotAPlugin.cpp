// A DLL that is no VST2 plug-in: it loads, but exports neither VSTPluginMain nor main. A host
// must refuse it without calling anything in it.

extern "C" __declspec (dllexport) int testEngineFixtureVersion()
{
    return 1;
}
