/*
 * Turns the text of a settings file into nested maps of sections, keys and values, and back into
 * text. Load has ReadLines decode the bytes and drop blank and comment lines, then Parse gathers
 * the keys and hands them section by section to StoreSection. The typed getters go through
 * GetString and convert the text it finds; the setters format a text for SetString, which changes
 * memory alone and reports to OnChanged. Nothing reaches the disk until Save writes what BuildText
 * lays out.
 */
#include "IniFile.h"

#include "CSVLine.h"
#include "FileUtils.h"
#include "PathUtils.h"
#include "TextCodec.h"
#include "TextUtils.h"

#include <algorithm>
#include <filesystem>

namespace {

// Works without the locale and leaves bytes above 0x7F alone, so the parts of a UTF-8 character
// stay as they are.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string WithoutLineBreaks(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Invalid sequences become U+FFFD, keeping everything that can be read.
std::string RepairUtf8(const std::string& bytes)
{
    std::string text;
    // Utf8CharAt sets length, which is the step to the next character: it has to be at least 1 for
    // the loop to end.
    for (std::size_t pos = 0, length = 0; pos < bytes.size(); pos += length) {
        const char32_t cp = Utf8CharAt(bytes, pos, length);
        if (cp == 0xFFFD && bytes.compare(pos, length, "\xEF\xBF\xBD") != 0)
            text += "\xEF\xBF\xBD";
        else
            text.append(bytes, pos, length);
    }
    return text;
}

// The order of the tests matters: valid UTF-8 can often be read as code page 932 too, so that page
// is tried only after UTF-8 has failed. Where it finds invalid bytes as well, the text is taken as
// UTF-8 with the broken places marked.
std::string DecodeFileText(const std::string& bytes)
{
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.compare(0, byteOrderMark.size(), byteOrderMark) == 0)
        return RepairUtf8(bytes.substr(byteOrderMark.size()));
    if (IsValidUtf8(bytes))
        return bytes;
    const TextCodec::Conversion fromCp932 = TextCodec::Cp932ToUtf8(bytes);
    return fromCp932.invalidOffsets.empty() ? fromCp932.text : RepairUtf8(bytes);
}

// A ";" at the start or after a blank or tab starts a comment; elsewhere it is text.
std::string CutComment(const std::string& line)
{
    // In "a=/x;y ;note" the first ";" follows "x" and is text; the second follows a blank, so
    // "a=/x;y " is left and Parse trims its end.
    for (std::size_t pos = line.find(';'); pos != std::string::npos; pos = line.find(';', pos + 1)) {
        if (pos == 0 || line[pos - 1] == ' ' || line[pos - 1] == '\t')
            return line.substr(0, pos);
    }
    return line;
}

} // namespace

bool IniFile::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // "Key" and "KEY" are neither less than the other, so the maps hold them as one entry. The
    // unsigned comparison sorts bytes above 0x7F after ASCII whether char is signed or not.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
    });
}

bool IniFile::Load(const std::string& path)
{
    if (m_loaded)
        return true;
    SetPath(path);
    std::vector<std::string> lines;
    const bool read = ReadLines(lines);
    Parse(lines);
    // Set before OnChanged, so an override that calls Load again returns at once instead of
    // reading anew.
    m_loaded = true;
    OnChanged(std::string(), std::string(), std::string());
    return read;
}

bool IniFile::ReadLines(std::vector<std::string>& lines)
{
    std::string bytes;
    if (m_path.empty())
        return false;
    if (!ReadBoundedFile(m_path, kMaxFileBytes, bytes, m_readFailure)) {
        if (IsUnreadable())
            m_unreadablePath = m_path;
        return false;
    }
    const std::string text = DecodeFileText(bytes);
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        // Trimmed on the left so that line[0] shows an indented ";" or "[". Parse reads line[0]
        // unchecked and relies on empty lines being left out here.
        const std::string line = TrimLeftBlanks(std::string_view(text).substr(begin, end - begin));
        // A NUL is no text: a path holding one would reach the system cut short.
        if (!line.empty() && line[0] != ';' && line.find('\0') == std::string::npos)
            lines.push_back(line);
        begin = end + 1;
    }
    return true;
}

// Keys are held back until the next header or the end of the lines, then stored under the section
// they followed. Those before the first header, or under one with an empty name such as "[]", are
// dropped.
void IniFile::Parse(const std::vector<std::string>& lines)
{
    std::string section;
    KeyMap keys;
    for (const std::string& line : lines) {
        if (line[0] == '[') {
            if (!section.empty())
                StoreSection(section, keys);
            keys.clear();
            const std::string trimmed = TrimRightBlanks(line);
            section = trimmed.size() >= 2 ? trimmed.substr(1, trimmed.size() - 2) : std::string();
            continue;
        }
        const std::string content = CutComment(line);
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        // Split at the first "=", so "a=b=c" gives the key "a" and the value "b=c". A key given
        // twice in a section keeps its later value.
        keys[TrimBlanks(std::string_view(content).substr(0, equals))] =
            TrimBlanks(std::string_view(content).substr(equals + 1));
    }
    if (!section.empty())
        StoreSection(section, keys);
}

// A section that appears twice is merged key by key, the later value winning. The lookup creates
// the entry even when keys is empty, so a section without keys is still written by Save.
void IniFile::StoreSection(const std::string& name, const KeyMap& keys)
{
    KeyMap& stored = m_sections[name];
    for (const auto& [key, value] : keys)
        stored[key] = value;
}

std::string IniFile::BuildText() const
{
    std::string text;
    for (const auto& [section, keys] : m_sections) {
        text += "[" + section + "]\n";
        // The width counts bytes: with the keys "a" and "long" it is 4, and "a" gets three blanks
        // before its "=". Parse trims them off again.
        std::size_t width = 0;
        for (const auto& entry : keys)
            width = std::max(width, entry.first.size());
        for (const auto& [key, value] : keys)
            text += key + std::string(width - key.size(), ' ') + "=" + value + "\n";
        text += "\n";
    }
    return text;
}

bool IniFile::Save(const std::string& path)
{
    const std::string target = path.empty() ? m_path : path;
    if (target.empty())
        return false;
    // What could not be read may hold settings the user made: a file of defaults must not replace it.
    if (!m_unreadablePath.empty() && ToAbsolutePath(GetCurrentFolder(), target) == m_unreadablePath)
        return false;
    const bool written = WriteFileAtomically(target, BuildText());
    // From here on target is the stored path: a later Save without a path goes there, and relative
    // paths are measured from its folder.
    SetPath(target);
    return written;
}

bool IniFile::IsUnreadable() const
{
    // A missing file does not count as unreadable: it has no content to lose, so Save may create
    // it.
    return m_readFailure.cause != FileReadFailure::Cause::None && m_readFailure.cause != FileReadFailure::Cause::Missing;
}

void IniFile::SetPath(const std::string& path)
{
    m_path = ToAbsolutePath(GetCurrentFolder(), path);
    // GetFolder is virtual and by default derives its answer from m_path, so m_path has to be set
    // first. ToRelativePath uses this stored folder, while GetPathValue asks GetFolder each time.
    m_folder = GetFolder();
}

std::string IniFile::GetFolder() const
{
    return GetParentFolder(m_path);
}

// Works on the text of the paths alone, so links are not followed and the file need not exist.
// With m_folder at "/home/u/cfg", "/home/u/cfg/a.txt" becomes "./a.txt" and "/home/u/b.txt"
// becomes "../b.txt". Where either side is not absolute, path comes back exactly as given.
std::string IniFile::ToRelativePath(const std::string& path) const
{
    std::string target = path;
    NormaliseSeparators(target);
    if (m_folder.empty() || target.empty() || target[0] != '/' || m_folder[0] != '/')
        return path;
    const std::filesystem::path relative =
        std::filesystem::path(target).lexically_normal().lexically_relative(
            std::filesystem::path(m_folder).lexically_normal());
    if (relative.empty())
        return path;
    const std::string text = relative.string();
    return text.rfind("..", 0) == 0 ? text : "./" + text;
}

std::string IniFile::GetString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const
{
    const auto found = m_sections.find(section);
    if (found == m_sections.end())
        return defaultValue;
    const auto value = found->second.find(key);
    // An empty value counts as not set, so "key=" yields the default. Looking up with find keeps a
    // query from adding entries that Save would then write.
    if (value == found->second.end() || value->second.empty())
        return defaultValue;
    return value->second;
}

int IniFile::GetInt(const std::string& section, const std::string& key, int defaultValue) const
{
    // The default is turned into text and parsed back, so it takes the same way as a stored value;
    // GetBool and GetColor do likewise.
    return ParseIntPrefix(GetString(section, key, IntToStr(defaultValue)));
}

bool IniFile::GetBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    std::string text = GetString(section, key, defaultValue ? "1" : "0");
    // Lowered first, so "ON" and "True" match the words below; text that is none of them counts by
    // its number.
    std::transform(text.begin(), text.end(), text.begin(), LowerAscii);
    text = TrimBlanks(text);
    if (text == "on" || text == "true" || text == "t")
        return true;
    if (text == "off" || text == "false" || text == "f")
        return false;
    return ParseIntPrefix(text) != 0;
}

// For "255,  0,128" the first round takes 255 and erases through the comma, the second trims the
// blanks and takes 0, and 128 is left for the last part. A text without a separator, such as "10",
// fills the first part and leaves the others 0.
ColorRef IniFile::ParseColor(const std::string& input)
{
    int parts[3] = {0, 0, 0};
    std::size_t index = 0;
    std::string text = input;
    for (int round = 0; round < 2; ++round) {
        text = TrimLeftBlanks(text);
        const std::size_t end = text.find_first_of(" \t,");
        if (text.empty() || end == std::string::npos)
            break;
        parts[index++] = ParseIntPrefix(std::string_view(text).substr(0, end));
        text.erase(0, end + 1);
    }
    // The index is at most 2 after two rounds, so this stays inside parts.
    parts[index] = ParseIntPrefix(text);
    for (int& part : parts)
        part = std::clamp(part, 0, 255);
    return RgbColor(parts[0], parts[1], parts[2]);
}

ColorRef IniFile::GetColor(const std::string& section, const std::string& key, ColorRef defaultValue) const
{
    const std::string defaultText =
        FormatStr("%3d %3d %3d", RedOf(defaultValue), GreenOf(defaultValue), BlueOf(defaultValue));
    return ParseColor(GetString(section, key, defaultText));
}

std::vector<ColorRef> IniFile::GetColorList(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) const
{
    std::vector<ColorRef> colors;
    for (const std::string& item : GetStringList(section, key, defaultValue))
        colors.push_back(ParseColor(item));
    return colors;
}

std::vector<std::string> IniFile::GetStringList(const std::string& section, const std::string& key,
                                                const std::string& defaultValue) const
{
    const CSVLine fields(GetString(section, key, defaultValue));
    return std::vector<std::string>(fields.begin(), fields.end());
}

std::string IniFile::GetPathValue(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const
{
    return ToAbsolutePath(GetFolder(), GetString(section, key, defaultValue));
}

bool IniFile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    // BuildText puts a value on one line, so a line break inside it would read back as a further
    // key or section. OnChanged gets the cleaned value, but section and key as the caller gave
    // them.
    const std::string cleanValue = WithoutLineBreaks(value);
    m_sections[WithoutLineBreaks(section)][WithoutLineBreaks(key)] = cleanValue;
    OnChanged(section, key, cleanValue);
    return true;
}

bool IniFile::SetInt(const std::string& section, const std::string& key, int value)
{
    return SetString(section, key, IntToStr(value));
}

bool IniFile::SetColor(const std::string& section, const std::string& key, ColorRef value)
{
    // Pure red is stored as "255,  0,  0"; ParseColor takes these commas as well as the blanks in
    // GetColor's default.
    return SetString(section, key, FormatStr("%3d,%3d,%3d", RedOf(value), GreenOf(value), BlueOf(value)));
}

void IniFile::OnChanged(const std::string&, const std::string&, const std::string&)
{
}
