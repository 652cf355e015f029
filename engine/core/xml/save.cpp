// The three forms of Quillmar_Main::XMLSave.

#include <Quillmar/IStuffDPF.h>
#include <Quillmar/Main.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "core/draft_file.h"
#include "core/handles.h"
#include "core/log.h"
#include "core/main_state.h"
#include "core/package/manager.h"

namespace qlm {
namespace {

constexpr char kNotStarted[] = "Quillmar was not initialized. Aborting the XML save.";

/// Logs why a save into a package failed. @return 0.
int Refuse(int handle, const char* package, const char* name, const char* reason) {
  ILogSystem.Msg(kLogError, " . [Quillmar.XMLSave(%d,'%s','%s')] Error: %s\n", handle, package,
                 name ? name : "", reason);
  return 0;
}

/// Not SaveFile by name, which overlooks a failure of the last flush.
bool Write(const TiXmlDocument& tree, const DraftFile& draft) {
  if (!draft) return false;
  StreamPtr stream(std::fopen(draft.path().c_str(), "w"));
  return stream && tree.SaveFile(stream.get()) && std::fclose(stream.release()) == 0;
}

/// The bytes that a plain file would get. TinyXML writes that form to nothing but a file.
std::optional<std::string> Render(const TiXmlDocument& tree) {
  DraftFile temporary("_qlmtmp05");
  if (!Write(tree, temporary)) return std::nullopt;
  return temporary.file().ReadAll();
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::XMLSave(int handle, const char* file) try {
  const XmlDocument* document = state_->xml.Find(handle);
  if (!document || !file) return 0;
  MakeDirectories(file);
  DraftFile draft = DraftFile::ToReplace(file);
  if (Write(document->tree, draft) && draft.Replace()) return 1;
  ILogSystem.Msg(kLogError, " . [Quillmar.XMLSave(%d,'%s')] Error: %s\n", handle, file,
                 std::strerror(errno));
  return 0;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLSave()");
}

int Quillmar_Main::XMLSave(int handle, int dpf, const char* name) try {
  if (!IStuffDPF) return Refuse(handle, "", name, kNotStarted);
  const XmlDocument* document = state_->xml.Find(handle);
  if (!document || dpf <= 0 || !name) return 0;
  if (!FitsAsBlockName(name)) return Refuse(handle, IStuffDPF->GetName(dpf), name, kNameTooLong);

  std::optional<std::string> text = Render(document->tree);
  if (!text) return Refuse(handle, IStuffDPF->GetName(dpf), name, std::strerror(errno));

  sDataBlock block = RecordOf({.id = {name, kDocumentBlockType}, .mode = kStoreCompressed});
  IStuffDPF->Search(dpf, &block);  // A block that is replaced passes its storage mode on.
  block.data = text->data();
  block.size = static_cast<Uint32>(std::min<std::size_t>(text->size(), UINT32_MAX));
  return ReplaceBlock(dpf, kDocumentBlockType, block);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLSave()");
}

int Quillmar_Main::XMLSave(int handle, const char* dpf_path, const char* name) try {
  if (!dpf_path) return 0;
  if (!IStuffDPF) return Refuse(handle, dpf_path, name, kNotStarted);
  // Here already, so that no package is made for a save that cannot work.
  if (!state_->xml.Find(handle) || !name) return 0;
  if (!FitsAsBlockName(name)) return Refuse(handle, dpf_path, name, kNameTooLong);

  ScopedPackage package(platform::Exists(dpf_path) ? IStuffDPF->Open(dpf_path)
                                                   : IStuffDPF->Create(dpf_path));
  const int stored_size = XMLSave(handle, package.handle(), name);
  return package.Close() ? stored_size : 0;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.XMLSave()");
}
