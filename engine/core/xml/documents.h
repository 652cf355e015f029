#pragma once

#include <tinyxml.h>

#include <array>
#include <memory>

namespace qlm {

/// The type of the package blocks that hold documents.
constexpr char kDocumentBlockType[] = "FILE";

struct XmlDocument {
  TiXmlDocument tree;
  TiXmlElement* current = nullptr;
};

/// The open documents, by handle.
class XmlDocuments {
 public:
  static constexpr int kCount = 10;

  /// Null for a handle that is not in use.
  XmlDocument* Find(int handle) const {
    return handle >= 1 && handle <= kCount ? slots_[Index(handle)].get() : nullptr;
  }

  /// The lowest handle that is not in use, or 0.
  int FreeHandle() const {
    for (int handle = 1; handle <= kCount; ++handle) {
      if (!Find(handle)) return handle;
    }
    return 0;
  }

  /// Gives a document the lowest free handle, of which there must be one.
  int Add(std::unique_ptr<XmlDocument> document) {
    const int handle = FreeHandle();
    slots_[Index(handle)] = std::move(document);
    return handle;
  }

  void Close(int handle) {
    if (Find(handle)) slots_[Index(handle)].reset();
  }

 private:
  static std::size_t Index(int handle) { return static_cast<std::size_t>(handle - 1); }

  std::array<std::unique_ptr<XmlDocument>, kCount> slots_;
};

}  // namespace qlm
