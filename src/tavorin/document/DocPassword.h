#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class IniFile;

// The program's own words. They live in section "Password" of the
// installation settings, whose shipped values equal the built-in defaults
// here, and must never change between builds: files carry them.
struct PasswordWords {
    std::uint32_t digestMethod = 0;       // "DigestMethodWord": the plain SHA-256 digest (verified only)
    std::uint32_t saltedDigestMethod = 0; // "SaltedDigestMethodWord": PBKDF2 digests, which we write
    std::uint32_t hintScramble = 0;       // "HintScrambleWord"

    static PasswordWords Defaults();
    // A missing, unreadable or clashing value falls back to the built-in words
    // as a whole: mixing ours with a stranger's would lock files out.
    static PasswordWords FromSettings(const IniFile& settingIni);
};

// What a document carries about its password. An empty digest means no
// password, and then no hint either.
struct DocPasswordState {
    std::string hint; // UTF-8
    std::uint32_t method = 0;
    std::vector<std::uint8_t> digest;

    bool HasPassword() const { return !digest.empty(); }
    bool operator==(const DocPasswordState&) const = default;
};

class DocPassword;

// Handed to whoever asks the user for the password of a file being opened:
// each entry is checked here, and the last check decides.
class PasswordCheck {
public:
    PasswordCheck(const DocPassword& password, std::uint32_t method, const std::vector<std::uint8_t>& digest)
        : m_password(password), m_method(method), m_digest(digest)
    {
    }
    bool Check(std::string_view password);
    bool LastMatched() const { return m_lastMatched; }
    // No entry matched: what a cancelled prompt leaves behind.
    void Forget() { m_lastMatched = false; }

private:
    const DocPassword& m_password;
    std::uint32_t m_method;
    const std::vector<std::uint8_t>& m_digest;
    bool m_lastMatched = false;
};

// Asks for the password with the file's hint; false when the user gave up.
using PasswordPrompt = std::function<bool(const std::string& hint, PasswordCheck& check)>;

// Password digests and the password block of the document file. The file's
// contents are not encrypted; the password only guards the opening.
//
// Two digest methods: the plain one (SHA-256 of the CP932 bytes, each 32-bit
// word least significant byte first) is verified where a file carries it; new
// passwords are stored salted, as 4 bytes iteration count (little-endian), 16
// bytes random salt and the 32-byte PBKDF2-HMAC-SHA256 key, all inside the same
// digest byte string. That key is derived from the UTF-8 bytes of the password
// folded as for CP932, so no character is ever dropped from it.
//
// Buffers that held a password are wiped before they are freed.
class DocPassword {
public:
    static constexpr std::uint32_t kSaltedIterations = 300000;
    // A file may ask for more, but not enough to hang the program.
    static constexpr std::uint32_t kMaxIterations = 10000000;
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kSaltedDigestBytes = 4 + kSaltBytes + kKeyBytes;
    // Sane sizes of the block's byte strings.
    static constexpr std::uint32_t kMaxHintBytes = 64 * 1024;
    static constexpr std::uint32_t kMaxDigestBytes = 1024;

    explicit DocPassword(PasswordWords words = PasswordWords::Defaults()) : m_words(words) {}
    const PasswordWords& Words() const { return m_words; }

    // No password: no hint, no digest, the method new passwords get.
    DocPasswordState NoPassword() const;

    // By the selector word: the plain digest, the salted digest (fresh salt),
    // the scrambled hint; empty bytes for an empty text or another selector.
    std::vector<std::uint8_t> EncodePasswordText(std::string_view text, std::uint32_t selector) const;
    // Unscrambles a hint; the text ends at the first zero byte. UTF-8.
    std::string XorKeyText(const std::vector<std::uint8_t>& bytes) const;

    // Empty when the password has a character CP932 cannot hold.
    static std::vector<std::uint8_t> PlainDigest(std::string_view password);
    static std::vector<std::uint8_t> SaltedDigest(std::string_view password, const std::uint8_t* salt,
                                                  std::uint32_t iterations);
    bool Verify(std::string_view password, std::uint32_t method, const std::vector<std::uint8_t>& digest) const;

    enum class SetResult { Set, Cleared, HintNotStorable };
    // The password command's change: an empty password removes the password and
    // the hint; otherwise a salted digest (an older digest is thereby upgraded).
    // A hint that does not survive scrambling leaves the state as it was.
    SetResult SetPassword(DocPasswordState& state, std::string_view password, std::string_view hint) const;

    // The password block: byte string scrambled hint, uint32 method word, byte
    // string digest. Writing raises the hint error when the hint does not
    // survive scrambling; reading asks the prompt when a digest is stored and
    // raises the cancelled or wrong-password error.
    void WriteBlock(CArchive& ar, const DocPasswordState& state) const;
    DocPasswordState ReadBlock(CArchive& ar, const PasswordPrompt& prompt) const;

    static void Wipe(std::string& text);
    static void Wipe(std::vector<std::uint8_t>& bytes);

private:
    std::vector<std::uint8_t> ScrambleHint(std::string_view hint, bool& ok) const;

    PasswordWords m_words;
};
