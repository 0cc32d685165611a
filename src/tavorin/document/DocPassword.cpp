/*
 * Computes and checks the password digests of a document and writes and reads its password block.
 * SetPassword turns an entry into a DocPasswordState, WriteBlock stores that state, and ReadBlock
 * restores it and gives the prompt a PasswordCheck whose last result decides whether reading goes
 * on. The method word kept in the state selects the digest in Verify, so writing and reading need
 * the same PasswordWords. DocPassword itself holds nothing but these words; the state belongs to
 * the caller.
 */
#include "DocPassword.h"

#include "Archive.h"
#include "IniFile.h"
#include "Log.h"
#include "Sha256.h"
#include "TextCodec.h"
#include "ThrowException.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr const char* kSection = "Password";

// Shipped in the installation settings with these same values.
constexpr std::uint32_t kDefaultDigestMethod = 0x53324854;
constexpr std::uint32_t kDefaultSaltedDigestMethod = 0x50424B32;
constexpr std::uint32_t kDefaultHintScramble = 0x9E3779B9;

// Base 0 takes decimal, hexadecimal and octal: "16" and "0x10" both give 16. Zero, trailing text
// and values above 32 bits are refused, and word is then left as it was.
bool ParseWord(const std::string& text, std::uint32_t& word)
{
    if (text.empty())
        return false;
    // strtoull sets errno on a range error but does not reset it, so an old value would look like
    // a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value == 0 || value > 0xFFFFFFFFull)
        return false;
    word = static_cast<std::uint32_t>(value);
    return true;
}

// Gives the same value on any machine byte order: 10 27 00 00 (hex) is 10000. The caller makes
// sure that four bytes are there.
std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// CRYPTO_memcmp takes the same time wherever the bytes differ. Two empty digests do not count as
// equal, so an entry that PlainDigest could not convert fails.
bool SameBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The block's byte strings: a uint32 count, then the bytes.
std::vector<std::uint8_t> ReadByteString(CArchive& ar, std::uint32_t maxBytes, const char* what)
{
    std::uint32_t count = 0;
    ar >> count;
    // The count is checked before anything is read, so a damaged one raises an exception and does
    // not ask for up to 4 GB.
    if (count > maxBytes)
        throw CArchiveException(CArchiveException::genericException,
                                std::string("password block: ") + what + " of " + std::to_string(count) + " bytes");
    return ar.ReadBytes(count);
}

void WriteByteString(CArchive& ar, const std::vector<std::uint8_t>& bytes)
{
    ar << static_cast<std::uint32_t>(bytes.size());
    ar.Write(bytes.data(), bytes.size());
}

} // namespace

PasswordWords PasswordWords::Defaults()
{
    return {kDefaultDigestMethod, kDefaultSaltedDigestMethod, kDefaultHintScramble};
}

PasswordWords PasswordWords::FromSettings(const IniFile& settingIni)
{
    PasswordWords words;
    const bool read = ParseWord(settingIni.GetString(kSection, "DigestMethodWord", ""), words.digestMethod)
                   && ParseWord(settingIni.GetString(kSection, "SaltedDigestMethodWord", ""), words.saltedDigestMethod)
                   && ParseWord(settingIni.GetString(kSection, "HintScrambleWord", ""), words.hintScramble);
    // The words act as selectors: if two were equal, the first matching branch in
    // EncodePasswordText or Verify would hide the other.
    const bool distinct = words.digestMethod != words.saltedDigestMethod && words.digestMethod != words.hintScramble
                       && words.saltedDigestMethod != words.hintScramble;
    if (read && distinct)
        return words;
    Log log("PasswordWords::FromSettings", false, false);
    log.Write("section [%s] missing or unusable, built-in words used", kSection);
    return Defaults();
}

bool PasswordCheck::Check(std::string_view password)
{
    m_lastMatched = m_password.Verify(password, m_method, m_digest);
    return m_lastMatched;
}

DocPasswordState DocPassword::NoPassword() const
{
    DocPasswordState state;
    // ReadBlock sets the same method when no digest is stored, so states without a password
    // compare equal.
    state.method = m_words.saltedDigestMethod;
    return state;
}

std::vector<std::uint8_t> DocPassword::EncodePasswordText(std::string_view text, std::uint32_t selector) const
{
    if (text.empty())
        return {};
    if (selector == m_words.digestMethod)
        return PlainDigest(text);
    if (selector == m_words.saltedDigestMethod) {
        std::uint8_t salt[kSaltBytes];
        if (RAND_bytes(salt, sizeof salt) != 1)
            THROW_ERROR(ERRTYPE_INTERNAL, 0u);
        return SaltedDigest(text, salt, kSaltedIterations);
    }
    if (selector == m_words.hintScramble) {
        bool ok = false;
        return ScrambleHint(text, ok);
    }
    return {};
}

std::string DocPassword::XorKeyText(const std::vector<std::uint8_t>& bytes) const
{
    std::string cp932;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte i is combined with byte i % 4 of the word, lowest first, exactly as in
        // ScrambleHint, so the second pass undoes the first. With the built-in word, 'A' (0x41) at
        // position 0 is stored as 0xF8.
        const auto c = static_cast<char>(bytes[i] ^ ((m_words.hintScramble >> (8 * (i % 4))) & 0xFF));
        if (c == '\0')
            break;
        cp932.push_back(c);
    }
    return TextCodec::Cp932ToUtf8(cp932).text;
}

std::vector<std::uint8_t> DocPassword::ScrambleHint(std::string_view hint, bool& ok) const
{
    TextCodec::Conversion cp932 = TextCodec::Utf8ToCp932(hint);
    ok = cp932.Ok();
    std::vector<std::uint8_t> bytes(cp932.text.begin(), cp932.text.end());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<std::uint8_t>((m_words.hintScramble >> (8 * (i % 4))) & 0xFF);
    // The round trip also catches a hint with a zero character, which XorKeyText would cut short.
    // The bytes are returned even on failure, so callers have to look at ok.
    ok = ok && XorKeyText(bytes) == hint;
    return bytes;
}

std::vector<std::uint8_t> DocPassword::PlainDigest(std::string_view password)
{
    TextCodec::Conversion cp932 = TextCodec::Utf8ToCp932(password);
    const bool ok = cp932.Ok();
    // The standard padding: 0x80, zeros, the bit length big-endian at the end.
    const std::size_t length = cp932.text.size();
    // Leaves room for the 0x80 byte and the 8 length bytes: 55 bytes of text still fit one block
    // of 64, while 56 need two.
    std::vector<std::uint8_t> padded(((length + 8) / 64 + 1) * 64, 0);
    std::memcpy(padded.data(), cp932.text.data(), length);
    Wipe(cp932.text);
    padded[length] = 0x80;
    const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8;
    for (int i = 0; i < 8; ++i)
        padded[padded.size() - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));

    std::vector<const std::uint8_t*> blocks;
    for (std::size_t offset = 0; offset < padded.size(); offset += 64)
        blocks.push_back(padded.data() + offset);
    // Sha256Blocks is given no count; the null pointer closes the list.
    blocks.push_back(nullptr);
    std::uint32_t words[8];
    Sha256Blocks(blocks.data(), words);
    std::vector<std::uint8_t> digest(32);
    // Copies the words in the machine's own byte order; on a little-endian one this gives the
    // least significant byte first, as the files carry it.
    std::memcpy(digest.data(), words, digest.size());
    OPENSSL_cleanse(words, sizeof words);
    Wipe(padded);
    // A dropped character would let a shorter entry match.
    if (!ok)
        Wipe(digest);
    return digest;
}

std::vector<std::uint8_t> DocPassword::SaltedDigest(std::string_view password, const std::uint8_t* salt,
                                                    std::uint32_t iterations)
{
    std::string folded = TextCodec::FoldForCp932(password);
    // Bytes 0 to 3 hold the iteration count, 4 to 19 the salt and 20 to 51 the key. 300000 is
    // stored as E0 93 04 00 (hex).
    std::vector<std::uint8_t> digest(kSaltedDigestBytes);
    for (int i = 0; i < 4; ++i)
        digest[i] = static_cast<std::uint8_t>(iterations >> (8 * i));
    std::memcpy(digest.data() + 4, salt, kSaltBytes);
    const int done = PKCS5_PBKDF2_HMAC(folded.data(), static_cast<int>(folded.size()), salt,
                                       static_cast<int>(kSaltBytes), static_cast<int>(iterations), EVP_sha256(),
                                       static_cast<int>(kKeyBytes), digest.data() + 4 + kSaltBytes);
    Wipe(folded);
    if (done != 1) {
        Wipe(digest);
        THROW_ERROR(ERRTYPE_INTERNAL, 0u);
    }
    return digest;
}

bool DocPassword::Verify(std::string_view password, std::uint32_t method, const std::vector<std::uint8_t>& digest) const
{
    if (password.empty() || digest.empty())
        return false;
    std::vector<std::uint8_t> entered;
    if (method == m_words.digestMethod) {
        entered = PlainDigest(password);
    } else if (method == m_words.saltedDigestMethod) {
        // Has to come before the next steps, which read the count and the salt from the first 20
        // bytes.
        if (digest.size() != kSaltedDigestBytes)
            return false;
        // The count comes from the stored digest and not from kSaltedIterations, so digests made
        // with another count still verify.
        const std::uint32_t iterations = ReadLe32(digest.data());
        if (iterations == 0 || iterations > kMaxIterations)
            return false;
        entered = SaltedDigest(password, digest.data() + 4, iterations);
    } else {
        return false;
    }
    const bool same = SameBytes(entered, digest);
    Wipe(entered);
    return same;
}

DocPassword::SetResult DocPassword::SetPassword(DocPasswordState& state, std::string_view password,
                                                std::string_view hint) const
{
    if (password.empty()) {
        state = NoPassword();
        return SetResult::Cleared;
    }
    // Stored as the file will give it back, so the check on saving holds.
    const std::string folded = TextCodec::FoldForCp932(hint);
    // The hint is tried out before the state is touched, which is what lets HintNotStorable leave
    // it unchanged.
    bool ok = false;
    ScrambleHint(folded, ok);
    if (!ok)
        return SetResult::HintNotStorable;
    // The digest is made first because this call can throw; the old method and hint are then still
    // in place.
    state.digest = EncodePasswordText(password, m_words.saltedDigestMethod);
    state.method = m_words.saltedDigestMethod;
    state.hint = folded;
    return SetResult::Set;
}

void DocPassword::WriteBlock(CArchive& ar, const DocPasswordState& state) const
{
    // Scrambling comes before the first write, so a hint error leaves no half-written block in the
    // archive.
    bool ok = false;
    const std::vector<std::uint8_t> hint = ScrambleHint(state.hint, ok);
    if (!ok)
        THROW_ERROR(ERRTYPE_HINT_ENCRYPT);
    WriteByteString(ar, hint);
    ar << state.method;
    WriteByteString(ar, state.digest);
}

DocPasswordState DocPassword::ReadBlock(CArchive& ar, const PasswordPrompt& prompt) const
{
    DocPasswordState state;
    // All three fields are read in the order of WriteBlock before anything is decided, so the
    // archive stands behind the block even without a password.
    const std::vector<std::uint8_t> hint = ReadByteString(ar, kMaxHintBytes, "hint");
    ar >> state.method;
    state.digest = ReadByteString(ar, kMaxDigestBytes, "digest");
    if (!state.HasPassword()) {
        // Without a password there is no hint to keep.
        state.method = m_words.saltedDigestMethod;
        return state;
    }
    state.hint = XorKeyText(hint);
    // The check refers to state.digest and holds no copy, so the digest must not change while the
    // prompt runs.
    PasswordCheck check(*this, state.method, state.digest);
    if (!prompt || !prompt(state.hint, check))
        THROW_ERROR(ERRTYPE_PASSWORD_SET);
    // A prompt that returns true is not enough: without a matching last entry the file stays
    // closed.
    if (!check.LastMatched())
        THROW_ERROR(ERRTYPE_PASSWORD_WRONG);
    return state;
}

void DocPassword::Wipe(std::string& text)
{
    // clear() alone would only set the length to zero and leave the characters in memory.
    if (!text.empty())
        OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

void DocPassword::Wipe(std::vector<std::uint8_t>& bytes)
{
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}
