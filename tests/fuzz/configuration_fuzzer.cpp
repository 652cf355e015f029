// Configuration documents, as plain files and as blocks.

#include "fuzz/fuzzer.h"
#include "support/package_bytes.h"

namespace qlm::test {

// The first seed is a document that the engine writes itself. The others bring syntax such as a
// byte order mark, unquoted values, character references and a declared Latin-1 encoding.
std::vector<std::string> Seeds() {
  Quillmar.SaveConfig(nullptr, "seed.xml");
  return {ReadFile("seed.xml"),
          "<setup><a b='c'>d<!--e--><![CDATA[f]]><?xml version='1'?></a></setup>",
          "\xEF\xBB\xBF<!DOCTYPE a><setup><general mtfriendly=1 optcore='7'>&#x41;&#66;&lt;\xC3\xA9"
          "<![CDATA[x]]></general></setup>",
          "<?xml version='1.0' encoding='ISO-8859-1' standalone='no'?>\r\n<setup a='\xE9'/>"};
}

void Try(const std::string& input) {
  WriteFile("a.dpf", PackageBytes(BlockBytes{"a.xml", "FILE", input}.Version4()));
  Quillmar.LoadConfig("a.dpf", "a.xml");

  WriteFile("a.xml", input);
  Quillmar_Main::sConfig config{};
  if (!Quillmar.LoadConfig(nullptr, "a.xml", &config)) return;

  // The input itself is not compared with the first save, because one document can be spelled in
  // many ways. Saving, loading and saving again must give the same bytes.
  Quillmar_Main::sConfig again{};
  Require(Quillmar.SaveConfig(nullptr, "first.xml", &config) &&
              Quillmar.LoadConfig(nullptr, "first.xml", &again) &&
              Quillmar.SaveConfig(nullptr, "second.xml", &again) &&
              ReadFile("first.xml") == ReadFile("second.xml"),
          "what was loaded survives a save");
}

}  // namespace qlm::test
