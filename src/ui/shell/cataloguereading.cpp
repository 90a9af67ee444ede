/*
 * Defines the special members here, where the included headers complete the factory and catalogue
 * types that the destructor has to delete.
 */
#include "ui/shell/cataloguereading.h"

#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"

TCatalogueReading::TCatalogueReading() = default;
TCatalogueReading::TCatalogueReading(TCatalogueReading&&) noexcept = default;
TCatalogueReading& TCatalogueReading::operator=(TCatalogueReading&&) noexcept = default;
TCatalogueReading::~TCatalogueReading() = default;
