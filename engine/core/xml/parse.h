#pragma once

#include <tinyxml.h>

#include <string>

namespace qlm {

constexpr int kMaxXmlDepth = 1000;

/// TiXmlDocument::Parse, made safe for any bytes at all.
/// @return Null, or the description of the error.
const char* ParseXml(std::string text, TiXmlDocument& tree);

/// The same for a file, in place of TiXmlDocument::LoadFile.
const char* LoadXml(const char* path, TiXmlDocument& tree);

}  // namespace qlm
