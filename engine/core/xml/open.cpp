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

/// Logs why `call`, an operation with its arguments, failed. @return 0.
int Refuse(const std::string& call, const char* reason) {
  ILogSystem.Msg(kLogError, " . [Quillmar.%s] Error: %s\n", call.c_str(), reason);
  return 0;
}

std::string OpenCall(const char* package, const char* name) {
  return std::string("XMLOpen('") + package + "','" + name + "')";
}

/// Opens a new document, unless `fill` gives a reason why not.
template <class Fill>
int Open(XmlDocuments& documents, const std::string& call, Fill fill) {
  if (!documents.FreeHandle()) {
    ILogSystem.Msg(kLogError, " . [Quillmar.%s] Error: reached maximum limit of XML opened(%d)\n",
                   call.c_str(), XmlDocuments::kCount);
    return 0;
  }
  auto document = std::make_unique<XmlDocument>();
  if (const char* reason = fill(*document)) return Refuse(call, reason);
  return documents.Add(std::move(document));
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::XMLOpen(const char* file) try {
  if (!file) return 0;
  return Open(state_->xml, std::string("XMLOpen('") + file + "')",
              [&](XmlDocument& document) { return LoadXml(file, document.tree); });
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLOpen()");
}

int Quillmar_Main::XMLOpen(int dpf, const char* name) try {
  if (dpf <= 0 || !name) return 0;
  if (!IStuffDPF) return Refuse(OpenCall("", name), kNotStarted);
  return Open(state_->xml, OpenCall(IStuffDPF->GetName(dpf), name), [&](XmlDocument& document) {
    const LoadedBlock block(dpf, kDocumentBlockType, name);
    if (!block) return "block not found in the given DPF.";
    return ParseXml(std::string(AsText(block.bytes())), document.tree);
  });
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLOpen()");
}

int Quillmar_Main::XMLOpen(const char* dpf_path, const char* name) try {
  if (!dpf_path || !name) return 0;
  if (!IStuffDPF) return Refuse(OpenCall(dpf_path, name), kNotStarted);
  // Here already, because opening a package may convert it.
  if (!FitsAsBlockName(name)) return Refuse(OpenCall(dpf_path, name), kNameTooLong);
  const ScopedPackage package(IStuffDPF->Open(dpf_path));
  return XMLOpen(package.handle(), name);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLOpen()");
}

int Quillmar_Main::XMLCreate(const char* root) try {
  if (initticks == kNeverStarted) return Refuse("XMLCreate()", kNotStarted);
  if (!root) return 0;
  return Open(state_->xml, "XMLCreate()", [&](XmlDocument& document) -> const char* {
    document.tree.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    document.current = document.tree.LinkEndChild(new TiXmlElement(root))->ToElement();
    return nullptr;
  });
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLCreate()");
}

void Quillmar_Main::XMLClose(int handle) { state_->xml.Close(handle); }
