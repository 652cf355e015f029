// Where the engine's saves of whole files land: plain XML documents, the configuration document and
// the console's text.

#include "core/draft_file.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/host.h"
#include "support/overlay_test.h"

namespace qlm::test {
namespace {

namespace fs = std::filesystem;

// Runs four ways of saving a whole file through the same hard cases and compares what lands on
// disk with what each meant to write. A saver returns its expected text, or nothing on failure, so
// one loop over the table can serve them all: build a folder, save, then compare the bytes, the
// listing and, where it matters, links, owners or attributes. The constructor records the expected
// configuration before a test's body runs. The last test leaves the engine aside and drives the
// folder-making helper directly.
class Saving : public OverlayTest {
 protected:
  struct Saver {
    const char* name;
    /// Saves to `path`. @return What it meant to write there; nothing when it reported a failure.
    std::optional<std::string> (*save)(const std::string& path);
    bool logs;           ///< Whether its failures are logged.
    bool makes_folders;  ///< Whether it makes the folders on the way to its file.
  };

  // The two history entries are what SaveHistory expects back. The log is emptied at the end, so
  // that a test which takes it finds nothing from this set-up.
  Saving() {
    Console().Enable();
    Console().AddHistory("first");
    Console().AddHistory("second");
    const ScratchFolder folder(fs::current_path());
    Quillmar.SaveConfig("", "game.xml");
    configuration = ReadFile("game.xml");
    TakeLog();
  }

  // The document is closed before either return, so a failed save does not leave it open in the
  // engine. The expected text is spelled out by hand and so pins the declaration, spacing and
  // final newline too.
  static std::optional<std::string> SaveDocument(const std::string& path) {
    const int xml = Quillmar.XMLCreate("saved");
    Quillmar.XMLAttributeSet(xml, "n", 7);
    const bool saved = Quillmar.XMLSave(xml, path.c_str()) == 1;
    Quillmar.XMLClose(xml);
    if (!saved) return std::nullopt;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<saved n=\"7\" />\n";
  }

  static std::optional<std::string> SaveConfiguration(const std::string& path) {
    if (Quillmar.SaveConfig("", path.c_str()) != 1) return std::nullopt;
    return configuration;
  }

  // The lines are copied before the command runs, because its answer is itself a new console line
  // and must not be part of the expected text.
  static std::optional<std::string> SaveText(const std::string& path) {
    std::string text;
    for (const std::string& line : WindowOf(Console()).lines) text += line + "\n";
    return Answer("con save " + path, " Save console text to '") ? std::optional(text)
                                                                 : std::nullopt;
  }

  // The fixed text holds only while Execute adds nothing to the history itself.
  static std::optional<std::string> SaveHistory(const std::string& path) {
    if (!Answer("con history save " + path, " Save history to '")) return std::nullopt;
    return "first\nsecond\n";
  }

  /// Whether the console answers `line` with a line that starts with `start`.
  static bool Answer(const std::string& line, const std::string& start) {
    const std::size_t before = WindowOf(Console()).lines.size();
    Console().Execute(line.c_str());
    return WindowOf(Console()).lines.at(before).starts_with(start);
  }

  // Plain function pointers, which is why the savers and the configuration that they compare with
  // are static. The console's two savers neither log nor make folders, and the tests branch on
  // those flags.
  static constexpr Saver kSavers[] = {
      {"XMLSave", SaveDocument, true, true},
      {"SaveConfig", SaveConfiguration, true, true},
      {"con save", SaveText, false, false},
      {"con history save", SaveHistory, false, false},
  };

  static std::string configuration;
};

// Filled again by the constructor for each test, so no test depends on the one before.
std::string Saving::configuration;

struct Layout {
  const char* what;
  void (*make)();
  const char* name;  ///< What the save is given.
  const char* file;  ///< Where its bytes must land; null when it must fail.
  // The complete listing after the save, folders and links included, so a forgotten draft fails
  // the comparison as well.
  std::set<std::string> files;
  std::set<std::string> links = {};  ///< Those of the files that must stay symbolic links.
  const char* same_file = nullptr;   ///< Another name that must lead to the same file.
  const char* read_only = nullptr;   ///< A folder that cannot be written during the save.
};

TEST_F(Saving, GoesToTheFileThatTheNameLeadsTo) {
  const Layout layouts[] = {
      {"a link to no file yet",
       [] { fs::create_symlink("target.txt", "link.txt"); },
       "link.txt",
       "target.txt",
       {"link.txt", "target.txt"},
       {"link.txt"}},
      {"a link to a file",
       [] {
         // Differs from what any saver writes, so a save that reports success but changes nothing
         // is caught.
         WriteFile("target.txt", "old\n");
         fs::create_symlink("target.txt", "link.txt");
       },
       "link.txt",
       "target.txt",
       {"link.txt", "target.txt"},
       {"link.txt"}},
      {"a chain of links",
       [] {
         // Neither link leads to an existing file: a.txt leads to b.txt, that to c.txt, and the
         // save has to create c.txt at the end of the chain.
         fs::create_symlink("b.txt", "a.txt");
         fs::create_symlink("c.txt", "b.txt");
       },
       "a.txt",
       "c.txt",
       {"a.txt", "b.txt", "c.txt"},
       {"a.txt", "b.txt"}},
      {"a link into its own folder",
       [] {
         fs::create_directory("sub");
         // A relative target counts from the link's own folder, so the bytes belong in
         // sub/target.txt and not in target.txt beside sub.
         fs::create_symlink("target.txt", "sub/link.txt");
       },
       "sub/link.txt",
       "sub/target.txt",
       {"sub", "sub/link.txt", "sub/target.txt"},
       {"sub/link.txt"}},
      {"links from folder to folder",
       [] {
         fs::create_directory("sub");
         fs::create_directory("data");
         // Each step counts from the folder of the link just read: from sub, ../data/link.txt is
         // data/link.txt, and from data, target.txt is data/target.txt.
         fs::create_symlink("../data/link.txt", "sub/link.txt");
         fs::create_symlink("target.txt", "data/link.txt");
       },
       "sub/link.txt",
       "data/target.txt",
       {"sub", "sub/link.txt", "data", "data/link.txt", "data/target.txt"},
       {"sub/link.txt", "data/link.txt"}},
      {"a loop of links",
       [] {
         // Following a.txt leads to b.txt and back again, so there is no file to write. Both links
         // must survive the failure.
         fs::create_symlink("b.txt", "a.txt");
         fs::create_symlink("a.txt", "b.txt");
       },
       "a.txt",
       nullptr,
       {"a.txt", "b.txt"},
       {"a.txt", "b.txt"}},
      {"a file with two names",
       [] {
         WriteFile("a.txt", "old\n");
         // Saved as a.txt but read back as b.txt. Renaming a new file over a.txt would leave the
         // old text under b.txt, so only writing into the existing file passes.
         fs::create_hard_link("a.txt", "b.txt");
       },
       "a.txt",
       "b.txt",
       {"a.txt", "b.txt"},
       {},
       "a.txt"},
      {"a writable file in a read-only folder",
       [] {
         // No draft can be created beside the file, which leaves writing into the file itself.
         fs::create_directory("locked");
         WriteFile("locked/file.txt", "old\n");
         fs::permissions("locked/file.txt", fs::perms::all);
       },
       "locked/file.txt",
       "locked/file.txt",
       {"locked", "locked/file.txt"},
       {},
       nullptr,
       "locked"},
  };
  for (const Layout& layout : layouts) {
    for (const Saver& saver : kSavers) {
      SCOPED_TRACE(std::string(saver.name) + " to " + layout.what);
      const ScratchFolder folder(fs::current_path());
      layout.make();
      std::optional<std::string> saved;
      if (layout.read_only) {
        // Lasts for the save alone; the checks and the removal of the scratch folder come after
        // it.
        const ReadOnly read_only(layout.read_only);
        saved = saver.save(layout.name);
      } else {
        saved = saver.save(layout.name);
      }
      if (layout.file) {
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadFile(layout.file), saved.value_or("(not saved)"));
      } else {
        EXPECT_FALSE(saved);
        if (saver.logs) {
          EXPECT_THAT(TakeLog(), HasSubstr(std::strerror(ELOOP)));
        }
      }
      EXPECT_EQ(ListFiles(), layout.files);
      for (const std::string& link : layout.links) EXPECT_TRUE(fs::is_symlink(link)) << link;
      if (layout.same_file) {
        EXPECT_TRUE(fs::equivalent(layout.same_file, layout.file));
      }
    }
  }
}

TEST_F(Saving, APipeOrADeviceIsWrittenWhereItIs) {
  for (const Saver& saver : kSavers) {
    SCOPED_TRACE(saver.name);
    const ScratchFolder folder(fs::current_path());
    {
      // A draft renamed over the pipe would leave an ordinary file there and the reader with
      // nothing, hence both the drained bytes and the later check of the file's type.
      NamedPipe pipe("pipe");
      const std::optional<std::string> saved = saver.save("pipe");
      EXPECT_TRUE(saved);
      EXPECT_EQ(pipe.Drain(), saved.value_or("(not saved)"));
    }
    EXPECT_TRUE(fs::is_fifo("pipe"));
    // Frees the name, since a pipe cannot be made where one already exists.
    fs::remove("pipe");
    {
      // Rather than wait for a reader that may never come.
      const NamedPipe unread("pipe", /*reader=*/false);
      EXPECT_FALSE(saver.save("pipe"));
    }
    EXPECT_TRUE(saver.save("/dev/null"));
    // Run as root, a rename could really replace the device by a regular file, and the save would
    // still report success.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(ListFiles(), std::set<std::string>{"pipe"});
  }
}

TEST_F(Saving, TheProgramsOwnOutputGoesOnIntoItsFile) {
  for (const Saver& saver : kSavers) {
    // Three names for one file: two through the open descriptor, one through the folder.
    for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "out.log"}) {
      for (const bool append : {true, false}) {
        SCOPED_TRACE(std::string(saver.name) + " to " + name + (append ? " by >>" : " by >"));
        const ScratchFolder folder(fs::current_path());
        std::optional<std::string> saved;
        {
          // With > the position belongs to the open output. The first print ends at byte 15, so
          // the save must start there and move the position on; a separate opening that starts at
          // 0 would overwrite the first line, or be overwritten by the last.
          const OutputToFile output("out.log", append);
          output.Print("printed before\n");
          saved = saver.save(name);
          output.Print("printed after\n");
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadFile("out.log"),
                  "printed before\n" + saved.value_or("(not saved)") + "printed after\n");
        EXPECT_EQ(ListFiles(), std::set<std::string>{"out.log"});
      }
    }
  }
}

TEST_F(Saving, AFailedWriteInPlaceLeavesTheFileAsItWas) {
  for (const Saver& saver : kSavers) {
    SCOPED_TRACE(saver.name);
    const ScratchFolder folder(fs::current_path());
    WriteFile("a.txt", "old\n");
    // The second name rules out replacing the file by a rename, so the old text has to survive a
    // write that already began in the file itself.
    fs::create_hard_link("a.txt", "b.txt");
    {
      const FullDisk full(5);
      EXPECT_FALSE(saver.save("a.txt"));
    }
    EXPECT_EQ(ReadFile("b.txt"), "old\n");
    // The same save with room on the disk again, to show that the failure left nothing in its way.
    const std::optional<std::string> saved = saver.save("a.txt");
    EXPECT_EQ(ReadFile("b.txt"), saved.value_or("(not saved)"));
    EXPECT_TRUE(fs::equivalent("a.txt", "b.txt"));
    EXPECT_EQ(ListFiles(), (std::set<std::string>{"a.txt", "b.txt"}));
  }
}

TEST_F(Saving, NoOtherUserCanOpenADraft) {
  if (!RunsAsRoot()) GTEST_SKIP() << "Only root can watch as another user.";
  const ScratchFolder folder(fs::current_path());
  WriteFile("secret.txt", "old\n");
  fs::permissions("secret.txt", fs::perms::owner_read | fs::perms::owner_write);
  Spy spy(fs::current_path());
  // A draft may be open to others for just a moment between its creation and a change of its mode,
  // so many saves give the spy many chances to hit it.
  for (int save = 0; save < 300; ++save) ASSERT_TRUE(SaveDocument("secret.txt"));
  EXPECT_EQ(spy.Finish(), "");
  EXPECT_EQ(OwnershipOf("secret.txt").mode, 0600U);
}

TEST_F(Saving, NoPlantedOrLeftOverDraftStopsASave) {
  // Old enough to count as abandoned, in contrast to the draft below that is written now and keeps
  // its fresh time.
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  const auto leave = [&](const std::string& name) {
    WriteFile(name, "left\n");
    fs::last_write_time(name, long_ago);
  };
  const std::string draft = ".file.txt.qlm-";
  const std::string abandoned = draft + "0123456789abcdef";
  for (const Saver& saver : kSavers) {
    SCOPED_TRACE(saver.name);
    const ScratchFolder folder(fs::current_path());
    WriteFile("file.txt", "old\n");
    // The names that drafts once had, one after the other.
    WriteFile("_qlmdraft", "");
    // With the unnumbered one, a thousand names are taken. The save must neither run out of names
    // nor remove these files.
    for (int number = 2; number <= 1000; ++number)
      WriteFile("_qlmdraft_" + std::to_string(number), "");
    leave(abandoned);
    leave(draft + "fedcba9876543210");
    // As old as the abandoned draft, but held open, so age alone must not condemn it.
    const HeldFile still_written(draft + "fedcba9876543210");
    WriteFile(draft + "00000000000000aa", "just made\n");
    leave(".other.txt.qlm-0123456789abcdef");
    fs::create_directory(draft + "1111111111111111");
    fs::last_write_time(draft + "1111111111111111", long_ago);
    const NamedPipe unread(draft + "2222222222222222", /*reader=*/false);
    fs::last_write_time(draft + "2222222222222222", long_ago);
    // Aged before the link to it is made, so a clean-up that looked through the link would see an
    // old file here.
    leave("victim.txt");
    fs::create_symlink("victim.txt", draft + "3333333333333333");
    std::set<std::string> files = ListFiles();
    // Of everything planted, this alone may go: a regular file, old, not held, and named as a
    // draft of file.txt. The rest must still be listed after the save.
    files.erase(abandoned);

    const std::optional<std::string> saved = saver.save("file.txt");
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadFile("file.txt"), saved.value_or("(not saved)"));
    EXPECT_EQ(ListFiles(), files);
    EXPECT_EQ(ReadFile("victim.txt"), "left\n");
  }
}

/// An access list as Linux keeps it: its version, then a tag, permissions and id for each entry.
std::string AccessList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string list;
  // Writes the lowest byte first whatever the machine's own order: 1000 in four bytes becomes e8
  // 03 00 00.
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int at = 0; at < bytes; ++at) list += static_cast<char>((value >> (8 * at)) & 0xff);
  };
  put(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return list;
}

TEST_F(Saving, AReplacedFileKeepsItsOwnersPermissionsAndAttributes) {
  if (!RunsAsRoot()) GTEST_SKIP() << "Only root can give files to other users.";
  struct Case {
    const char* what;
    Ownership folder;
    Ownership file;
    void (*add)() = [] {};  ///< Attributes.
    // Without root's rights the saver cannot give a new file to another owner or to a group it is
    // not in, nor rename over another user's file in a sticky folder. Such files keep their owner
    // only if written in place.
    bool by_nobody = false;
  };
  // Static, so that the lambdas can name it without a capture and still convert to plain function
  // pointers.
  static constexpr char kFile[] = "shared/file.txt";
  const Case cases[] = {
      {"user attributes",
       {0, 0, 0755},
       {0, 0, 0640},
       [] {
         SetExtendedAttribute(kFile, "user.origin", "camera");
         SetExtendedAttribute(kFile, "user.empty", "");
       }},
      {"an access list with a named user and a mask",
       {0, 0, 0755},
       {0, 0, 0640},
       [] {
         SetExtendedAttribute(kFile, "system.posix_acl_access",
                              AccessList({{0x01, 6, ~0U},
                                          {0x02, 6, 1000},
                                          {0x04, 4, ~0U},
                                          {0x10, 6, ~0U},
                                          {0x20, 0, ~0U}}));
       }},
      {"the set-group bit", {0, 0, 0755}, {0, 1000, 02775}},
      {"the set-user and sticky bits", {0, 0, 0755}, {1000, 0, 05755}},
      {"another user's file", {0, 0, 0755}, {1000, 1000, 0644}},
      {"a file of the saver's own in a group that it is not in",
       {0, 0, 0777},
       {kNobody, 0, 0640},
       [] {},
       true},
      {"another user's writable file in a folder that the saver may write",
       {0, 0, 0777},
       {0, 0, 0666},
       [] {},
       true},
      {"another user's writable file in a sticky folder", {0, 0, 01777}, {0, 0, 0666}, [] {}, true},
  };
  for (const Case& each : cases) {
    for (const Saver& saver : kSavers) {
      SCOPED_TRACE(std::string(saver.name) + " to " + each.what);
      const ScratchFolder folder(fs::current_path());
      fs::create_directory("shared");
      SetOwnership("shared", each.folder);
      WriteFile(kFile, "old\n");
      SetOwnership(kFile, each.file);
      each.add();
      // Read back from the file instead of taken from the case, because an access list changes the
      // mode: its mask of 6 shows as the group's bits, and 0640 becomes 0660.
      const Ownership ownership = OwnershipOf(kFile);
      const std::map<std::string, std::string> attributes = ExtendedAttributes(kFile);

      if (each.by_nobody) {
        // The content is compared inside the call too, and the callback's one result stands for
        // both the save and the comparison.
        EXPECT_TRUE(AsNobody([&] {
          const std::optional<std::string> saved = saver.save(kFile);
          return saved && ReadFile(kFile) == *saved;
        }));
      } else {
        const std::optional<std::string> saved = saver.save(kFile);
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadFile(kFile), saved.value_or("(not saved)"));
      }
      EXPECT_EQ(OwnershipOf(kFile), ownership);
      EXPECT_EQ(ExtendedAttributes(kFile), attributes);
      EXPECT_EQ(ListFiles(), (std::set<std::string>{"shared", kFile}));
    }
  }
}

TEST_F(Saving, AFailedSaveLeavesNoFolderThatItMade) {
  struct Case {
    const char* what;
    std::string path;
    bool full_disk = false;
    // By default just the folder that was there before, which is what a failed save must leave.
    std::set<std::string> files = {"old"};
  };
  const Case cases[] = {
      {"a name too long", "old/new/deeper/" + std::string(300, 'x') + ".txt"},
      {"a full disk", "old/new/deeper/file.txt", true},
      {"a save that works", "old/new/file.txt", false, {"old", "old/new", "old/new/file.txt"}},
  };
  for (const Case& each : cases) {
    for (const Saver& saver : kSavers) {
      SCOPED_TRACE(std::string(saver.name) + " with " + each.what);
      const ScratchFolder folder(fs::current_path());
      fs::create_directory("old");
      std::optional<std::string> saved;
      if (each.full_disk) {
        const FullDisk full(5);
        saved = saver.save(each.path);
      } else {
        saved = saver.save(each.path);
      }
      // Only the last case lists more than "old". For it XMLSave is expected to succeed, while
      // "con save" must fail, as it does not make old/new.
      const bool works = each.files.size() > 1 && saver.makes_folders;
      EXPECT_EQ(saved.has_value(), works);
      EXPECT_EQ(ListFiles(), works ? each.files : std::set<std::string>{"old"});
    }
  }
}

// The last part of the path is the file's name and is never made as a folder. A backslash
// separates folders like a slash, so "a\b/c\file.txt" gives a, a/b and a/b/c.
TEST(NewFolders, RemovesTheFoldersThatItMadeWhileTheyAreEmpty) {
  struct Case {
    const char* what;
    const char* path;
    void (*before)();  ///< What is there at first.
    // A file put into a/b stops the removal there: the empty a/b/c goes, a/b stays because of x,
    // and a because of a/b.
    void (*during)();  ///< What another writer adds while the folders are there.
    bool keep;
    std::set<std::string> files;
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"new folders", "a/b/c/file.txt", nothing, nothing, false, {}},
      {"new folders, kept", "a\\b/c\\file.txt", nothing, nothing, true, {"a", "a/b", "a/b/c"}},
      {"a folder that was there",
       "a/b/file.txt",
       [] { fs::create_directory("a"); },
       nothing,
       false,
       {"a"}},
      {"a file put into one",
       "a/b/c/file.txt",
       nothing,
       [] { WriteFile("a/b/x", ""); },
       false,
       {"a", "a/b", "a/b/x"}},
      {"no folder at all", "file.txt", nothing, nothing, true, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const ScratchFolder folder;
    each.before();
    {
      // The inner block ends the helper's life before the listing, since its destructor does the
      // removing unless Keep was called.
      NewFolders folders(each.path);
      each.during();
      if (each.keep) folders.Keep();
    }
    EXPECT_EQ(ListFiles(), each.files);
  }
}

}  // namespace
}  // namespace qlm::test
