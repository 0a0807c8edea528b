#pragma once

namespace dbe::detail {

// Process-wide settings of the storage engine, made once before its first connection opens (the
// engine takes them only before it starts): called before a storage is opened or made, which
// come before any other connection of the layer (the side reader, the file check).
void setUpEngineOnce();

} // namespace dbe::detail
