#pragma once

#include <Quillmar/Api.h>

#include <SDL.h>

#include <memory>

namespace qlm {
struct PackageManager;
}

/// One block of a package. A name and a type together identify it.
struct sDataBlock {
  char name[32];      ///< At most 31 characters.
  char type[8];       ///< At most 7.
  Uint8 mode;         ///< How it is stored: 0 compressed, 1 as it is, 2 XORed.
  Uint32 size;        ///< The bytes that it holds.
  Uint32 storedsize;  ///< The bytes that they take in the file.
  char* data;         ///< Always the caller's. What LoadBlock puts here is freed with delete[].
};

/// Reads and writes DPF packages, the files that hold a game's resources. Two can be open at once.
///
/// Blocks are only ever appended or marked as deleted. A write that fails leaves the package
/// as it was. Changes are sealed by the last Close; until then the file fails its check.
class QUILLMAR_API Quillmar_IStuffDPF {
 public:
  Quillmar_IStuffDPF();
  ~Quillmar_IStuffDPF();
  Quillmar_IStuffDPF(const Quillmar_IStuffDPF&) = delete;
  Quillmar_IStuffDPF& operator=(const Quillmar_IStuffDPF&) = delete;

  /// Opens a package (`path` has at most 255 characters), read-only if need be. It is checked
  /// against its CRC unless it was just open and has kept its length, so reopening is cheap.
  /// A version 3 package is converted first, the original being kept as NAME_v3.dpf.
  /// @return A handle above 0, the same one while the package is open already; or 0.
  int Open(const char* path);

  /// Makes an empty package and its folders, in place of any file at `path`, and opens it.
  /// @return The handle; -1 when it could not be made, 0 when it was made but not opened.
  int Create(const char* path);

  /// Ends one Open or Create. Changes that cannot be sealed are logged and, if possible, undone.
  void Close(int handle);

  /// The path that the package was opened by; "" for an unknown handle.
  const char* GetName(int handle) const;

  /// Describes the first block in `block`, without its data. Deleted blocks are listed too, with
  /// '?' as their first character and the type "DELETED".
  /// @return 1 when there is one, 0 when there is none, 2 when the package cannot be read.
  int FindFirst(int handle, sDataBlock* block);

  /// The same for the block after the one last found, by any operation and in any package.
  int FindNext(int handle, sDataBlock* block);

  /// The same for the block of the name and type in `block`.
  int Search(int handle, sDataBlock* block);

  /// Fills `block` with a block and a new buffer of its data.
  /// @return Its size; or 0, with no data, when it is missing, damaged or empty.
  int LoadBlock(int handle, const char* type, const char* name, sDataBlock* block);

  /// Appends `block`, taking an unknown mode as 2, and fills in its `mode` and `storedsize`.
  /// @return The stored size; -1 when the name and type are taken; 0 on failure.
  int AddData(int handle, sDataBlock* block);

  /// Marks the block of the name and type in `block` as deleted. @return 1, or 0.
  int Delete(int handle, const sDataBlock* block);

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::PackageManager> state_;
};

extern QUILLMAR_API Quillmar_IStuffDPF* IStuffDPF;
