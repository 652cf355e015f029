/*
 * Tests the XML calls that move through, read and build a document. Each call takes an integer
 * handle and acts on the element that the handle's document currently points at, so the order of
 * calls decides what is read or changed. An opened file points at no element until
 * XMLNodePointTo() succeeds, whereas a created document starts at its root.
 */
#include <functional>

#include "support/engine_test.h"

namespace qlm::test {
namespace {

class XmlElements : public EngineTest {
 protected:
  XmlElements() {
    // A comment precedes the first <a> and text precedes <b>, so moving to a child has to skip
    // both. The second <a> has neither attributes nor children, which shows that a path takes the
    // first match.
    WriteFile("a.xml", R"(<r><!-- c --><a n="-7" t="x &amp; y">text<b/></a><c/><a/></r>)");
    xml = Quillmar.XMLOpen("a.xml");
  }

  std::string Name() const { return Quillmar.XMLNodeGetName(xml); }

  int xml;
};

// Each step starts where the last one ended, and a result of 0 leaves the pointer alone: <b> has
// no child and no next element, so the name stays "b" until the move to its parent.
TEST_F(XmlElements, MovesBetweenElementsAndStaysWhereItCannot) {
  ASSERT_EQ(Quillmar.XMLNodePointTo(xml, 1, "r"), 1);
  const struct {
    int (Quillmar_Main::*move)(int);
    int result;
    const char* name;
  } steps[] = {
      {&Quillmar_Main::XMLNodeParent, 0, "r"}, {&Quillmar_Main::XMLNodeChild, 1, "a"},
      {&Quillmar_Main::XMLNodeChild, 1, "b"},  {&Quillmar_Main::XMLNodeChild, 0, "b"},
      {&Quillmar_Main::XMLNodeNext, 0, "b"},   {&Quillmar_Main::XMLNodeParent, 1, "a"},
      {&Quillmar_Main::XMLNodeNext, 1, "c"},
  };
  for (const auto& [move, result, name] : steps) {
    EXPECT_EQ((Quillmar.*move)(xml), result);
    EXPECT_EQ(Name(), name);
  }
}

TEST_F(XmlElements, PointsAtAWholePathOrNotAtAll) {
  EXPECT_EQ(Quillmar.XMLNodePointTo(xml, 3, "r", "a", "b"), 1);
  EXPECT_EQ(Quillmar.XMLNodePointTo(xml, 2, "R", "a"), 0);
  // "r" and "c" exist but "c" holds no "b". The pointer must not stop halfway at "c"; the name
  // check at the end still finds the "b" of the first call.
  EXPECT_EQ(Quillmar.XMLNodePointTo(xml, 3, "r", "c", "b"), 0);
  EXPECT_EQ(Quillmar.XMLNodePointTo(xml, 0, "r"), 0);
  EXPECT_EQ(Quillmar.XMLNodePointTo(xml, 1, nullptr), 0);
  EXPECT_EQ(Quillmar.XMLNodePointTo(xml, 2, "r", static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(Name(), "b");
}

TEST_F(XmlElements, ReadsAttributesAsNumbersOrTexts) {
  Quillmar.XMLNodePointTo(xml, 2, "r", "a");
  int number = 0;
  EXPECT_EQ(Quillmar.XMLAttributeGet(xml, "n", &number), 1);
  EXPECT_EQ(Quillmar.XMLAttributeGet(xml, "t", &number), 0);
  EXPECT_EQ(Quillmar.XMLAttributeGet(xml, "missing", &number), 0);
  // The two failed reads left the number as it was. The text form differs: a failed read sets its
  // pointer to null.
  EXPECT_EQ(number, -7);

  const char* text = nullptr;
  EXPECT_EQ(Quillmar.XMLAttributeGet(xml, "t", &text), 1);
  EXPECT_STREQ(text, "x & y");
  EXPECT_EQ(Quillmar.XMLAttributeGet(xml, "missing", &text), 0);
  EXPECT_EQ(text, nullptr);
}

TEST_F(XmlElements, BuildsADocument) {
  xml = Quillmar.XMLCreate("root");
  // A comment goes in ahead of what the element already holds, so "second", set now, ends up below
  // "first", set last.
  Quillmar.XMLCommentSet(xml, "second");
  // Also moves the pointer to the new child, so the attributes and texts that follow belong to it.
  // Setting "n" again replaces 1 with -2, while the second text is appended to the first.
  Quillmar.XMLNodeCreate(xml, "child");
  Quillmar.XMLAttributeSet(xml, "n", 1);
  Quillmar.XMLAttributeSet(xml, "n", -2);
  Quillmar.XMLTextSet(xml, "A<");
  Quillmar.XMLTextSet(xml, "B");
  Quillmar.XMLNodeParent(xml);
  Quillmar.XMLCommentSet(xml, "first");
  ASSERT_EQ(Quillmar.XMLSave(xml, "b.xml"), 1);
  EXPECT_EQ(ReadText("b.xml"), R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<root>
    <!--first-->
    <!--second-->
    <child n="-2">A&lt;B</child>
</root>
)");
}

TEST_F(XmlElements, EveryOperationNeedsAHandleAnElementAndItsText) {
  int number = 0;
  const char* value = nullptr;
  const struct {
    std::string name;
    bool takes_text;
    std::function<int(int, const char*)> call;
  } operations[] = {
      {"XMLNodeChild", false, [](int h, auto) { return Quillmar.XMLNodeChild(h); }},
      {"XMLNodeNext", false, [](int h, auto) { return Quillmar.XMLNodeNext(h); }},
      {"XMLNodeParent", false, [](int h, auto) { return Quillmar.XMLNodeParent(h); }},
      {"XMLNodeGetName", false, [](int h, auto) { return *Quillmar.XMLNodeGetName(h); }},
      {"XMLNodeCreate", true, [](int h, auto t) { return Quillmar.XMLNodeCreate(h, t); }},
      {"XMLAttributeSet", true, [](int h, auto t) { return Quillmar.XMLAttributeSet(h, t, 1); }},
      {"XMLAttributeGet", true,
       [&](int h, auto t) { return Quillmar.XMLAttributeGet(h, t, &number); }},
      {"XMLAttributeGet", true,
       [&](int h, auto t) { return Quillmar.XMLAttributeGet(h, t, &value); }},
      {"XMLTextSet", true, [](int h, auto t) { return Quillmar.XMLTextSet(h, t); }},
      {"XMLCommentSet", true, [](int h, auto t) { return Quillmar.XMLCommentSet(h, t); }},
  };
  // The fixture's document has handle 1 and this one 2, so 3 is the first handle not in use, and
  // 11 lies beyond the ten that can be open.
  const int pointed = Quillmar.XMLCreate("root");
  for (const auto& [name, takes_text, call] : operations) {
    for (const int invalid : {-1, 0, 3, 11}) EXPECT_EQ(call(invalid, "n"), 0) << name;
    EXPECT_FALSE(takes_text && call(pointed, nullptr)) << name;
    EXPECT_EQ(call(xml, "n"), 0);
    // The log is compared whole, so the calls above with an invalid handle or a null text must
    // have logged nothing.
    EXPECT_EQ(TakeLog(), " . [Quillmar." + name + "(1)] Error: there is not an element pointed.\n");
  }
}

}  // namespace
}  // namespace qlm::test
