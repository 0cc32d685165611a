#include "XmlStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xml_stream::Outcome;
using xml_stream::XmlElement;

// Every element, attribute and text a reading hands on, one line each, names by namespace.
class Transcript : public xml_stream::XmlHandler {
public:
    void Start(const XmlElement& element) override
    {
        lines.push_back("<{" + std::string(element.ns) + "}" + std::string(element.local) + (element.main ? " main" : ""));
        for (const xml_stream::XmlAttribute& attribute : element.attributes)
            lines.push_back(" {" + std::string(attribute.ns) + "}" + std::string(attribute.local) + "=" + std::string(attribute.value));
    }
    void End(const XmlElement& element) override { lines.push_back(">" + std::string(element.local)); }
    void Text(std::string_view text) override
    {
        if (!lines.empty() && lines.back().front() == '"')
            lines.back().insert(lines.back().size() - 1, text);
        else
            lines.push_back("\"" + std::string(text) + "\"");
    }

    std::vector<std::string> lines;
};

// Whatever prefix a part gives the main namespace, and however it writes a character, the reading
// hands on the same names and texts.
TEST(XmlStream, NamesAndTextsAreReadDecodedWhateverTheyAreWrittenAs)
{
    const std::string main = std::string(xml_stream::kMainNs);
    const std::vector<std::string> written = {
        "<c xmlns=\"" + main + "\" r=\"A1\" t=\"s\"><v>年 &amp; &lt;</v></c>",
        "<x:c xmlns:x=\"" + main + "\" r='A1' t=\"&#115;\"><x:v>&#24180;&#x20;&#38;<![CDATA[ <]]></x:v></x:c>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<c xmlns=\"" + main + "\"\r\n r=\"A1\"\tt=\"s\"><v>年 &#38; &#60;</v></c>",
    };
    const std::vector<std::string> expected = {"<{" + main + "}c main", " {}r=A1", " {}t=s", "<{" + main + "}v main",
                                               "\"年 & <\"", ">v", ">c"};
    for (const std::string& xml : written) {
        Transcript transcript;
        EXPECT_EQ(xml_stream::ReadText(xml, transcript).outcome, Outcome::Read) << xml;
        EXPECT_EQ(transcript.lines, expected) << xml;
    }
}

TEST(XmlStream, WhatIsNotWellFormedIsBrokenAndWhereAndWhatIsTold)
{
    struct Case {
        std::string xml;
        Outcome outcome;
        int line;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"<a><row>\n<c/></a>", Outcome::Broken, 2, "開始タグと終了タグが対応していません。"},
        {"<a><b>", Outcome::Broken, 1, "途中で終わっています。"},
        {"", Outcome::Broken, 1, "XML の中身がありません。"},
        {"<a>&nbsp;</a>", Outcome::Broken, 1, "定義されていない実体参照があります。"},
        {"<a>&#1;</a>", Outcome::Broken, 1, "XML に使えない文字があります。"},
        {"<a b=\"1\" b=\"2\"/>", Outcome::Broken, 1, "同じ属性が二度書かれています。"},
        {"<x:a/>", Outcome::Broken, 1, "宣言されていない名前空間の接頭辞があります。"},
        {"<a/><b/>", Outcome::Broken, 1, "最後の終了タグの後に続きがあります。"},
        // An entity declared in a document type is refused where it is declared: the office stops reading
        // the part at its first reference.
        {"<!DOCTYPE a [\n<!ENTITY e \"x\">]><a>&e;</a>", Outcome::Entities, 2, "文書型宣言(DOCTYPE)で実体が宣言されています。"},
        {"<!DOCTYPE a [<!ENTITY % p \"x\">]><a/>", Outcome::Entities, 1, "文書型宣言(DOCTYPE)で実体が宣言されています。"},
        {"<!DOCTYPE a [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>]><a/>", Outcome::Entities, 1,
         "文書型宣言(DOCTYPE)で実体が宣言されています。"},
        // Nothing else a document type declares is followed, nor read (its external subset neither).
        {"<!DOCTYPE a><a/>", Outcome::Unsure, 0, ""},
        {"<!DOCTYPE a [<!ATTLIST a b CDATA \"1\">]><a/>", Outcome::Unsure, 0, ""},
        {"<!DOCTYPE a SYSTEM \"/etc/hostname\"><a>&e;</a>", Outcome::Unsure, 0, ""},
    };
    for (const Case& c : cases) {
        Transcript transcript;
        const xml_stream::PartReading reading = xml_stream::ReadText(c.xml, transcript);
        EXPECT_EQ(reading.outcome, c.outcome) << c.xml;
        EXPECT_EQ(reading.line, c.line) << c.xml;
        EXPECT_EQ(reading.problem, c.problem) << c.xml;
    }
}

// A reading that goes on past a document type.
class PastDocumentType : public Transcript {
public:
    PastDocumentType() { ReadPastDocumentType(); }
    void DocumentType() override { lines.push_back("!DOCTYPE"); }
};

// Read past its document type, a part is read as written, but for a reference to an entity the part
// does not declare: the office stops reading there, at what an external subset would declare.
TEST(XmlStream, ReadPastItsDocumentTypeAPartReferringToAnEntityOnlyAnExternalSubsetDeclaresIsRefused)
{
    const std::string undeclared = "文書型宣言(DOCTYPE)の外部で定義される実体が参照されています。";
    struct Case {
        std::string xml;
        Outcome outcome;
        std::vector<std::string> lines;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"<!DOCTYPE a SYSTEM \"a.dtd\"><a>&amp;&#38;</a>", Outcome::Read, {"!DOCTYPE", "<{}a", "\"&&\"", ">a"}, ""},
        {"<!DOCTYPE a [<!ATTLIST a b CDATA \"1\">]><a/>", Outcome::Read, {"!DOCTYPE", "<{}a", " {}b=1", ">a"}, ""},
        {"<!DOCTYPE a SYSTEM \"a.dtd\"><a>x&e;</a>", Outcome::Entities, {"!DOCTYPE", "<{}a", "\"x\""}, undeclared},
        {"<!DOCTYPE a PUBLIC \"-//a//\" \"a.dtd\"><a b=\"&e;\"/>", Outcome::Entities, {"!DOCTYPE"}, undeclared},
        {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", Outcome::Entities, {}, "文書型宣言(DOCTYPE)で実体が宣言されています。"},
        // Without an external subset the reference is not well-formed.
        {"<!DOCTYPE a><a>&e;</a>", Outcome::Broken, {"!DOCTYPE", "<{}a"}, "定義されていない実体参照があります。"},
    };
    for (const Case& c : cases) {
        PastDocumentType transcript;
        const xml_stream::PartReading reading = xml_stream::ReadText(c.xml, transcript);
        EXPECT_EQ(reading.outcome, c.outcome) << c.xml;
        EXPECT_EQ(transcript.lines, c.lines) << c.xml;
        EXPECT_EQ(reading.problem, c.problem) << c.xml;
    }
}

// Copies the elements and texts it reads through a writer.
class Copier : public xml_stream::XmlHandler {
public:
    explicit Copier(std::string& out) : m_writer(out) {}
    void Start(const XmlElement& element) override { m_writer.Start(element); }
    void End(const XmlElement& element) override { m_writer.End(element); }
    void Text(std::string_view text) override { m_writer.Text(text); }

private:
    xml_stream::XmlWriter m_writer;
};

// Written anew, a part reads back as it read: prefixes, declarations, escapes, white space in texts
// and attributes, empty elements.
TEST(XmlStream, WrittenAnewItReadsBackTheSame)
{
    const std::string xml = "<x:w xmlns:x=\"urn:x\" xmlns=\"urn:d\" a=\"1 &amp; &quot;2&quot;&#9;&#10;&#13;\">"
                            "<x:t xml:space=\"preserve\"> a&lt;b&gt;&amp;&#13;\n</x:t><e></e><f g='&apos;'/></x:w>";
    std::string written;
    Copier copier(written);
    ASSERT_EQ(xml_stream::ReadText(xml, copier).outcome, Outcome::Read);
    EXPECT_NE(written.find("<e/>"), std::string::npos) << written;
    Transcript before;
    Transcript after;
    ASSERT_EQ(xml_stream::ReadText(xml, before).outcome, Outcome::Read);
    ASSERT_EQ(xml_stream::ReadText(written, after).outcome, Outcome::Read) << written;
    EXPECT_EQ(after.lines, before.lines) << written;
}

} // namespace
