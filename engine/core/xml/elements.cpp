// Moving about in a document, and reading and changing its current element.

#include <Quillmar/Main.h>

#include <cstdarg>
#include <new>
#include <string>

#include "core/log.h"
#include "core/main_state.h"

namespace qlm {
namespace {

/// Runs `action` on the document's current element, which it may move.
/// @return 1 when there is such an element and the action says that it worked.
template <class Action>
int AtCurrent(const XmlDocuments& documents, int handle, const char* operation, Action action) try {
  XmlDocument* document = documents.Find(handle);
  // An unknown handle gives 0 without a log entry; only an open document that lacks a current
  // element is logged.
  if (!document) return 0;
  // The pointer itself is handed over. An action that takes it by reference can move the
  // document's position, one that takes it by value can only work on the element.
  if (document->current) return action(document->current);
  ILogSystem.Msg(kLogError, " . [Quillmar.%s(%d)] Error: there is not an element pointed.\n",
                 operation, handle);
  return 0;
} catch (const std::bad_alloc&) {
  // TinyXML and the strings allocate inside the actions. Caught here, a failure becomes a 0 for
  // the game instead of an exception.
  ILogSystem.Msg(kLogError, " . [Quillmar.%s(%d)] Error: out of memory.\n", operation, handle);
  return 0;
}

/// Moves to `node`, provided that it is an element.
bool MoveTo(TiXmlElement*& current, TiXmlNode* node) {
  // Text, comments and the document itself give null here. `current` then stays where it was, so a
  // failed move never loses the position.
  TiXmlElement* element = node ? node->ToElement() : nullptr;
  if (element) current = element;
  return element != nullptr;
}

TiXmlNode* FirstText(TiXmlElement& element) {
  TiXmlNode* child = element.FirstChild();
  while (child && !child->ToText()) child = child->NextSibling();
  return child;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::XMLNodePointTo(int handle, int count, const char* name, ...) {
  // AtCurrent would not do, as this has to work in a document just opened, which has no current
  // element yet.
  XmlDocument* document = state_->xml.Find(handle);
  if (!document || count < 1) return 0;

  std::va_list further_names;
  va_start(further_names, name);
  // The search starts above the root, so the first name must be that of the root element.
  TiXmlNode* node = &document->tree;
  for (int level = 0; node && level < count; ++level) {
    // With a count of 3, level 0 takes `name` and levels 1 and 2 take two more from the list. The
    // caller must therefore pass count - 1 further names, each a const char*; a null one ends the
    // search as not found.
    const char* wanted = level == 0 ? name : va_arg(further_names, const char*);
    node = wanted ? node->FirstChildElement(wanted) : nullptr;
  }
  va_end(further_names);
  return MoveTo(document->current, node);
}

int Quillmar_Main::XMLNodeChild(int handle) {
  return AtCurrent(state_->xml, handle, "XMLNodeChild", [](TiXmlElement*& element) {
    return MoveTo(element, element->FirstChildElement());
  });
}

int Quillmar_Main::XMLNodeNext(int handle) {
  return AtCurrent(state_->xml, handle, "XMLNodeNext", [](TiXmlElement*& element) {
    return MoveTo(element, element->NextSiblingElement());
  });
}

int Quillmar_Main::XMLNodeParent(int handle) {
  // The root's parent is the document, which is no element: the result is 0 and the root stays
  // current.
  return AtCurrent(state_->xml, handle, "XMLNodeParent",
                   [](TiXmlElement*& element) { return MoveTo(element, element->Parent()); });
}

int Quillmar_Main::XMLNodeCreate(int handle, const char* name) {
  if (!name) return 0;
  return AtCurrent(state_->xml, handle, "XMLNodeCreate", [&](TiXmlElement*& element) {
    // TinyXML inserts a copy of the temporary and returns that copy, which becomes current. A
    // second call thus nests its element in the first; for a sibling, go to the parent before it.
    return MoveTo(element, element->InsertEndChild(TiXmlElement(name)));
  });
}

const char* Quillmar_Main::XMLNodeGetName(int handle) {
  // Stays the result when there is no current element, so the game never gets null.
  const char* name = "";
  AtCurrent(state_->xml, handle, "XMLNodeGetName", [&](const TiXmlElement* element) {
    name = element->Value();
    return true;
  });
  return name;
}

int Quillmar_Main::XMLAttributeSet(int handle, const char* name, int value) {
  if (!name) return 0;
  return AtCurrent(state_->xml, handle, "XMLAttributeSet", [&](TiXmlElement* element) {
    element->SetAttribute(name, value);
    return true;
  });
}

int Quillmar_Main::XMLAttributeGet(int handle, const char* name, int* value) {
  if (!name || !value) return 0;
  return AtCurrent(state_->xml, handle, "XMLAttributeGet", [&](const TiXmlElement* element) {
    // A missing attribute and one that is not a number both give 0.
    return element->QueryIntAttribute(name, value) == TIXML_SUCCESS;
  });
}

int Quillmar_Main::XMLAttributeGet(int handle, const char* name, const char** value) {
  if (!name || !value) return 0;
  return AtCurrent(state_->xml, handle, "XMLAttributeGet", [&](const TiXmlElement* element) {
    *value = element->Attribute(name);
    // The text belongs to the element and lasts only until the attribute changes or the document
    // closes.
    return *value != nullptr;
  });
}

int Quillmar_Main::XMLTextSet(int handle, const char* text) {
  if (!text) return 0;
  return AtCurrent(state_->xml, handle, "XMLTextSet", [&](TiXmlElement* element) {
    if (TiXmlNode* present = FirstText(*element)) {
      // Adds to the text instead of replacing it: "ab" and then "cd" leaves "abcd". The sum is
      // built as a separate string before the old value is overwritten.
      present->SetValue((std::string(present->Value()) + text).c_str());
    } else {
      element->InsertEndChild(TiXmlText(text));
    }
    return true;
  });
}

int Quillmar_Main::XMLCommentSet(int handle, const char* text) {
  if (!text) return 0;
  return AtCurrent(state_->xml, handle, "XMLCommentSet", [&](TiXmlElement* element) {
    const TiXmlComment comment(text);
    TiXmlNode* first = element->FirstChild();
    // The comment becomes the first child, so of two set in turn the later one stands first. An
    // empty element has no child to insert before and takes it at the end.
    return (first ? element->InsertBeforeChild(first, comment)
                  : element->InsertEndChild(comment)) != nullptr;
  });
}
