#pragma once

#include <tinyxml.h>

#include <string>

namespace qlm {

/// TiXmlDocument::Parse, made safe against hostile text.
/// @return Null, or the description of the error.
const char* ParseXml(std::string text, TiXmlDocument& tree);

/// Null when `text` keeps within the limits that ParseXml sets; otherwise the one it breaks.
const char* BrokenXmlLimit(std::string text);

/// The same for a file, in place of TiXmlDocument::LoadFile.
const char* LoadXml(const char* path, TiXmlDocument& tree);

}  // namespace qlm
