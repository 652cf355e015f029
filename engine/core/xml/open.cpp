// How documents come to be open.

#include <Quillmar/IStuffDPF.h>
#include <Quillmar/Main.h>

#include <new>

#include "core/log.h"
#include "core/main_state.h"
#include "core/package/manager.h"
#include "core/xml/parse.h"

namespace qlm {
namespace {

constexpr char kNotStarted[] = "Quillmar was not initialized. Aborting the XML load.";

LogSource OpenCall(const char* package, const char* name) {
  return LogSource("Quillmar.XMLOpen('%s','%s')", package, name);
}

/// Opens a new document, unless `fill` gives a reason why not.
template <class Fill>
int Open(XmlDocuments& documents, const LogSource& call, Fill fill) {
  // Tested before `fill`, so that a full table costs no reading or parsing, and so that Add finds
  // the free handle it relies on.
  if (!documents.FreeHandle()) {
    return call.Error("reached maximum limit of XML opened(%d)", XmlDocuments::kCount);
  }
  auto document = std::make_unique<XmlDocument>();
  // Null from `fill` means success. Otherwise the unfinished document is freed here and takes up
  // no handle. The reason goes through "%s", so that a percent sign in it is not read as a format.
  if (const char* reason = fill(*document)) return call.Error("%s", reason);
  return documents.Add(std::move(document));
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::XMLOpen(const char* file) try {
  if (!file) return 0;
  return Open(state_->xml, LogSource("Quillmar.XMLOpen('%s')", file),
              [&](XmlDocument& document) { return LoadXml(file, document.tree); });
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLOpen()");
}

int Quillmar_Main::XMLOpen(int dpf, const char* name) try {
  if (dpf <= 0 || !name) return 0;
  if (!IStuffDPF) return OpenCall("", name).Error(kNotStarted);
  return Open(state_->xml, OpenCall(IStuffDPF->GetName(dpf), name), [&](XmlDocument& document) {
    // Holds the block until the lambda returns; the parser works on a string copied from its
    // bytes.
    const LoadedBlock block(dpf, kDocumentBlockType, name);
    if (!block) return "block not found in the given DPF.";
    return ParseXml(std::string(AsText(block.bytes())), document.tree);
  });
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLOpen()");
}

int Quillmar_Main::XMLOpen(const char* dpf_path, const char* name) try {
  if (!dpf_path || !name) return 0;
  if (!IStuffDPF) return OpenCall(dpf_path, name).Error(kNotStarted);
  // Here already, because opening a package may convert it.
  if (!FitsAsBlockName(name)) return OpenCall(dpf_path, name).Error(kNameTooLong);
  // The object that OpenPackage returns lives until the end of this statement, so it is still
  // there while the other XMLOpen reads the block. A handle of 0 or less gives 0 there.
  return XMLOpen(OpenPackage(dpf_path).handle(), name);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLOpen()");
}

int Quillmar_Main::XMLCreate(const char* root) try {
  const LogSource call("Quillmar.XMLCreate()");
  if (initticks == kNeverStarted) return call.Error(kNotStarted);
  if (!root) return 0;
  return Open(state_->xml, call, [&](XmlDocument& document) -> const char* {
    // LinkEndChild takes over the node, so the document frees it. The declaration goes in first,
    // because XML allows nothing before it.
    document.tree.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    // Unlike an opened document, a created one starts with its root as the current element, so
    // XMLNodeCreate works at once.
    document.current = document.tree.LinkEndChild(new TiXmlElement(root))->ToElement();
    return nullptr;
  });
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLCreate()");
}

// An unused handle is ignored. Names and attribute texts handed out earlier go with the document,
// and its handle can be given out again.
void Quillmar_Main::XMLClose(int handle) { state_->xml.Close(handle); }
