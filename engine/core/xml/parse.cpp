#include "core/xml/parse.h"

#include <cstring>
#include <memory>

#include "core/platform/files.h"

namespace qlm {
namespace {

/// TinyXML steps over a UTF-8 sequence by its first byte, even one that the terminator cuts short.
constexpr std::size_t kLongestSequence = 4;

/// TinyXML recurses once for each level of elements, until the stack overflows.
constexpr int kMaxDepth = 1000;

/// It also compares each attribute with all those before it in the element.
constexpr int kMaxAttributes = 1000;

/// Walks a text without doing either. It leaves all but the tags to TinyXML's own parsers, so that
/// no text can look harmless here and be read differently there.
class Gauge : private TiXmlDocument {
 public:
  const char* BrokenLimit(const char* text) {
    if (std::string_view(text).starts_with("\xEF\xBB\xBF")) encoding_ = TIXML_ENCODING_UTF8;
    while (SkipBlanks(text)) {
      text = SkipNode(text);
      if (depth_ > kMaxDepth) return "Elements are nested too deeply.";
      if (attributes_ > kMaxAttributes) return "An element has too many attributes.";
    }
    return nullptr;
  }

 private:
  /// False at the end of the text, or after an error.
  bool SkipBlanks(const char*& text) const {
    text = SkipWhiteSpace(text, encoding_);
    return text && *text;
  }

  const char* SkipNode(const char* text) {
    if (*text != '<') return TiXmlText("").Parse(text, nullptr, encoding_);
    if (text[1] == '/' && depth_ > 0) --depth_;

    const std::unique_ptr<TiXmlNode> node(Identify(text, encoding_));
    if (node->ToElement()) return SkipStartTag(text + 1);
    text = node->Parse(text, nullptr, encoding_);
    if (node->ToDeclaration() && depth_ == 0) Declare(node->ToDeclaration()->Encoding());
    return text;
  }

  const char* SkipStartTag(const char* text) {
    TIXML_STRING name;
    if (SkipBlanks(text)) text = ReadName(text, &name, encoding_);
    for (attributes_ = 0; SkipBlanks(text); ++attributes_) {
      if (*text == '/') return text[1] == '>' ? text + 2 : nullptr;
      if (*text == '>') {
        ++depth_;
        return text + 1;
      }
      text = TiXmlAttribute().Parse(text, nullptr, encoding_);
    }
    return nullptr;
  }

  void Declare(const char* name) {
    if (encoding_ != TIXML_ENCODING_UNKNOWN) return;
    const bool utf8 = !*name || StringEqual(name, "UTF-8", true, encoding_) ||
                      StringEqual(name, "UTF8", true, encoding_);
    encoding_ = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
  }

  TiXmlEncoding encoding_ = TIXML_ENCODING_UNKNOWN;
  int depth_ = 0;
  int attributes_ = 0;  ///< Of the last element.
};

void Terminate(std::string& text) {
  text.resize(std::strlen(text.c_str()));
  text.append(kLongestSequence, '\0');
}

/// Turns each CR LF, and each lone CR, into LF.
std::string WithLineFeeds(std::string_view text) {
  std::string result;
  result.reserve(text.size() + kLongestSequence);
  char previous = '\0';
  for (const char character : text) {
    if (character != '\n' || previous != '\r') result += character == '\r' ? '\n' : character;
    previous = character;
  }
  return result;
}

}  // namespace

const char* BrokenXmlLimit(std::string text) {
  Terminate(text);
  return Gauge().BrokenLimit(text.c_str());
}

const char* ParseXml(std::string text, TiXmlDocument& tree) {
  if (const char* limit = BrokenXmlLimit(text)) return limit;
  Terminate(text);
  tree.SetTabSize(0);  // No counting of rows and columns, which some bytes send into a loop.
  tree.Parse(text.c_str());
  return tree.Error() ? tree.ErrorDesc() : nullptr;
}

const char* LoadXml(const char* path, TiXmlDocument& tree) {
  using platform::File;
  if (const std::optional<std::string> text = File::Open(path, File::Access::kRead).ReadAll()) {
    return ParseXml(WithLineFeeds(*text), tree);
  }
  tree.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
  return tree.ErrorDesc();
}

}  // namespace qlm
