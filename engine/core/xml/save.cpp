// The three forms of Quillmar_Main::XMLSave.

#include <Quillmar/IStuffDPF.h>
#include <Quillmar/Main.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "core/draft_file.h"
#include "core/log.h"
#include "core/main_state.h"
#include "core/package/manager.h"
#include "core/xml/parse.h"

namespace qlm {
namespace {

constexpr char kNotStarted[] = "Quillmar was not initialized. Aborting the XML save.";

/// Logs why a save into a package failed. @return 0.
int Refuse(int handle, const char* package, const char* name, const char* reason) {
  ILogSystem.Msg(kLogError, " . [Quillmar.XMLSave(%d,'%s','%s')] Error: %s\n", handle, package,
                 Shown(name), reason);
  return 0;
}

/// The bytes of a document as TinyXML writes it to a text file.
/// @return Null, or why there are none or they could not be opened again.
const char* Print(const TiXmlDocument& tree, std::string& text) {
  // TinyXML writes the form of a file to nothing but a stream.
  platform::TextCapture capture;
  const bool printed = capture.stream() && tree.SaveFile(capture.stream());
  std::optional<std::string> bytes = capture.Finish();
  if (!printed || !bytes) return std::strerror(errno);
  text = std::move(*bytes);
  return BrokenXmlLimit(text);
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::XMLSave(int handle, const char* file) try {
  const XmlDocument* document = state_->xml.Find(handle);
  if (!document || !file) return 0;
  NewFolders folders(file);
  std::string text;
  const char* reason = Print(document->tree, text);
  if (!reason && SaveFile(file, AsBytes(text))) {
    folders.Keep();
    return 1;
  }
  ILogSystem.Msg(kLogError, " . [Quillmar.XMLSave(%d,'%s')] Error: %s\n", handle, file,
                 reason ? reason : std::strerror(errno));
  return 0;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLSave()");
}

int Quillmar_Main::XMLSave(int handle, int dpf, const char* name) try {
  if (!IStuffDPF) return Refuse(handle, "", name, kNotStarted);
  const XmlDocument* document = state_->xml.Find(handle);
  if (!document || dpf <= 0 || !name) return 0;
  if (!FitsAsBlockName(name)) return Refuse(handle, IStuffDPF->GetName(dpf), name, kNameTooLong);

  std::string text;
  if (const char* reason = Print(document->tree, text)) {
    return Refuse(handle, IStuffDPF->GetName(dpf), name, reason);
  }

  const BlockId id = {name, kDocumentBlockType};
  sDataBlock old = RecordOf({.id = id, .mode = kStoreCompressed});
  IStuffDPF->Search(dpf, &old);  // A block that is replaced passes its storage mode on.
  return ReplaceBlock(dpf, kDocumentBlockType, id, old.mode, AsBytes(text));
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLSave()");
}

int Quillmar_Main::XMLSave(int handle, const char* dpf_path, const char* name) try {
  if (!dpf_path) return 0;
  if (!IStuffDPF) return Refuse(handle, dpf_path, name, kNotStarted);
  // Here already, so that no package is made for a save that cannot work.
  if (!state_->xml.Find(handle) || !name) return 0;
  if (!FitsAsBlockName(name)) return Refuse(handle, dpf_path, name, kNameTooLong);

  ScopedPackage package(OpenOrCreate(dpf_path));
  const int stored_size = XMLSave(handle, package.handle(), name);
  return package.Close() ? stored_size : 0;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLSave()");
}
