#include "ProductTable.h"

#include <cstring>

int productCodeForName (const char* productName)
{
    for (const auto& product : productTable)
        if (std::strcmp (product.name, productName) == 0)
            return product.productCode;

    return 0;
}

const EngineEntry* engineEntryForCode (int productCode)
{
    for (const auto& engine : engineTable)
        if (engine.productCode == productCode)
            return &engine;

    return nullptr;
}
