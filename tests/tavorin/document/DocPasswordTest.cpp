/*
 * Checks how passwords and hints become bytes and come back. Expected digests are computed with
 * OpenSSL or written out by hand, so the class is not measured against itself. The main path runs
 * from SetPassword, which fills a state, through WriteBlock into an archive, to ReadBlock, which
 * shows the hint to a prompt and returns the state only if the last entry matched. The method
 * words decide which digest is meant and how the hint is scrambled; the last tests cover reading
 * them from settings.
 */
#include "DocPassword.h"

#include "Archive.h"
#include "DocTestSupport.h"
#include "IniFile.h"
#include "ThrowException.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two digits a byte, high half first, separated by spaces: the byte 0x0A gives "0a".
std::string Hex(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Byte k of word w is taken from position 4w + 3 - k, so a word ba 78 16 bf becomes bf 16 78 ba.
// Doing it twice gives the original order back.
Bytes Reordered(const unsigned char* standard)
{
    Bytes out(32);
    for (int w = 0; w < 8; ++w)
        for (int k = 0; k < 4; ++k)
            out[4 * w + k] = standard[4 * w + 3 - k];
    return out;
}

// The stored form: each 32-bit word of the usual SHA-256 bytes reversed.
Bytes StoredFormOf(const std::string& bytes)
{
    unsigned char standard[32];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), standard, &size, EVP_sha256(), nullptr);
    return Reordered(standard);
}

// A fixed salt makes digests repeatable, which SetPassword's own random salt does not allow.
const std::uint8_t kSalt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Each call starts a new reading archive at the first byte, so one stored block can be read
// several times.
CArchive Reloaded(const CArchive& stored)
{
    return CArchive(CArchive::load, stored.GetData());
}

// Builds a prompt that enters one password and confirms it. It returns true even for a wrong
// password: true means only "not cancelled", and ReadBlock judges the entry by what was checked.
// The pointers are copied into the closure, so the counters must outlive the prompt.
PasswordPrompt Answer(std::string password, int* asked = nullptr, std::string* hintShown = nullptr)
{
    return [=](const std::string& hint, PasswordCheck& check) {
        if (asked)
            ++*asked;
        if (hintShown)
            *hintShown = hint;
        check.Check(password);
        return true;
    };
}

// Gives the error type of the ThrowException that body raises, or 0 if it ends normally.
// Exceptions not caught here go on to the test and fail it.
int ErrTypeOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const ThrowException& e) {
        return e.GetErrType();
    }
    return 0;
}

} // namespace

TEST(DocPassword, PlainDigestOfAbcIsTheProbe)
{
    // Written out as a literal, so this test also holds if Reordered were wrong. It is the
    // well-known SHA-256 of "abc", ba 78 16 bf and so on, with each word turned round.
    EXPECT_EQ(Hex(DocPassword::PlainDigest("abc")),
              "bf 16 78 ba ea cf 01 8f de 40 41 41 23 22 ae 5d a3 61 03 b0 9c 7a 17 96 61 ff 10 b4 ad 15 00 f2");
}

// Lengths around the padding's block edges, and Japanese text, which must be
// digested as its CP932 bytes.
TEST(DocPassword, PlainDigestIsSha256OfTheCp932BytesWordsReversed)
{
    // SHA-256 appends one byte and an 8-byte length: 55 + 9 = 64 just fills a block, while 56
    // needs a second one. 64 is a full block followed by a block of padding only, and 119 + 9 =
    // 128 fills two. The Japanese text has nine bytes in UTF-8 but six in CP932.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(55, 'a'), std::string(55, 'a')},
        {std::string(56, 'b'), std::string(56, 'b')},
        {std::string(64, 'c'), std::string(64, 'c')},
        {std::string(119, 'd'), std::string(119, 'd')},
        {"日本語", "\x93\xfa\x96\x7b\x8c\xea"},
    };
    for (const auto& [utf8, cp932] : cases)
        EXPECT_EQ(DocPassword::PlainDigest(utf8), StoredFormOf(cp932)) << utf8.size();
}

TEST(DocPassword, PlainDigestRefusesACharacterCp932CannotHold)
{
    // Dropping the emoji would let "abc" open a file protected by "abc😀".
    EXPECT_TRUE(DocPassword::PlainDigest("abc\xF0\x9F\x98\x80").empty());
    DocPassword password;
    // The shorter password verifies and the one with the emoji does not, so an empty digest from a
    // refused text never counts as a match.
    const Bytes digest = DocPassword::PlainDigest("abc");
    EXPECT_TRUE(password.Verify("abc", password.Words().digestMethod, digest));
    EXPECT_FALSE(password.Verify("abc\xF0\x9F\x98\x80", password.Words().digestMethod, digest));
}

TEST(DocPassword, SaltedDigestLayout)
{
    const Bytes digest = DocPassword::SaltedDigest("日本", kSalt, 1000);
    ASSERT_EQ(digest.size(), DocPassword::kSaltedDigestBytes);
    // The round count comes first, least significant byte first: 1000 is 0x3E8, stored as E8 03 00
    // 00. The salt fills bytes 4 to 19 and the 32 bytes of the key follow, 52 in all.
    EXPECT_EQ(Bytes(digest.begin(), digest.begin() + 4), (Bytes{0xE8, 0x03, 0, 0}));
    EXPECT_EQ(Bytes(digest.begin() + 4, digest.begin() + 20), Bytes(kSalt, kSalt + 16));
    unsigned char key[32];
    // Unlike the plain digest, the salted one works on the UTF-8 bytes, and its key is stored in
    // the usual byte order without reversed words.
    const std::string utf8 = "日本";
    PKCS5_PBKDF2_HMAC(utf8.data(), static_cast<int>(utf8.size()), kSalt, 16, 1000, EVP_sha256(), 32, key);
    EXPECT_EQ(Bytes(digest.begin() + 20, digest.end()), Bytes(key, key + 32));
}

TEST(DocPassword, NewPasswordIsSaltedAndVerifies)
{
    DocPassword password;
    DocPasswordState state = password.NoPassword();
    ASSERT_EQ(password.SetPassword(state, "secret", "いつもの"), DocPassword::SetResult::Set);
    EXPECT_EQ(state.method, password.Words().saltedDigestMethod);
    ASSERT_EQ(state.digest.size(), DocPassword::kSaltedDigestBytes);
    // Puts the round count together from its four bytes. New passwords must use at least 200000
    // rounds, though Verify also accepts digests with fewer.
    EXPECT_GE(state.digest[0] | (state.digest[1] << 8) | (state.digest[2] << 16) | (state.digest[3] << 24), 200000);
    EXPECT_TRUE(password.Verify("secret", state.method, state.digest));
    EXPECT_FALSE(password.Verify("Secret", state.method, state.digest));
    EXPECT_FALSE(password.Verify("", state.method, state.digest));

    // A fresh salt each time: the same password never gives the same bytes.
    DocPasswordState again = state;
    password.SetPassword(again, "secret", "いつもの");
    // Only the salt bytes are compared. The round count in front of them may well be the same both
    // times.
    EXPECT_NE(Bytes(again.digest.begin() + 4, again.digest.begin() + 20),
              Bytes(state.digest.begin() + 4, state.digest.begin() + 20));
}

TEST(DocPassword, SettingAgainUpgradesAPlainDigest)
{
    DocPassword password;
    // The method word must go with the digest: Verify reads the bytes according to it.
    DocPasswordState state{"", password.Words().digestMethod, DocPassword::PlainDigest("abc")};
    password.SetPassword(state, "abc", "");
    EXPECT_EQ(state.method, password.Words().saltedDigestMethod);
    EXPECT_TRUE(password.Verify("abc", state.method, state.digest));
}

TEST(DocPassword, EmptyPasswordClearsTheHint)
{
    DocPassword password;
    DocPasswordState state = password.NoPassword();
    password.SetPassword(state, "secret", "hint");
    // The hint passed along with the empty password is ignored as well, so no hint remains without
    // a password.
    EXPECT_EQ(password.SetPassword(state, "", "hint"), DocPassword::SetResult::Cleared);
    EXPECT_FALSE(state.HasPassword());
    EXPECT_EQ(state.hint, "");
}

TEST(DocPassword, HintThatCannotBeStoredChangesNothing)
{
    DocPassword password;
    DocPasswordState state = password.NoPassword();
    password.SetPassword(state, "secret", "old");
    const DocPasswordState before = state;
    // The new password alone would be acceptable. The hint has to be checked before the state is
    // touched, otherwise the old hint would end up beside the new password.
    EXPECT_EQ(password.SetPassword(state, "new", "\xF0\x9F\x98\x80"), DocPassword::SetResult::HintNotStorable);
    EXPECT_EQ(state, before);
}

TEST(DocPassword, WrongOrForeignDigestsNeverMatch)
{
    DocPassword password;
    const std::uint32_t salted = password.Words().saltedDigestMethod;
    // Verify takes the rounds and the salt from the digest itself, so this one with 1000 rounds is
    // accepted. The refusals below each change one thing about it.
    Bytes digest = DocPassword::SaltedDigest("pw", kSalt, 1000);
    EXPECT_TRUE(password.Verify("pw", salted, digest));
    EXPECT_FALSE(password.Verify("pw", 0x12345678, digest)); // another program's word
    // One byte short: the length must be exact, or the key would be read past the end.
    EXPECT_FALSE(password.Verify("pw", salted, Bytes(digest.begin(), digest.end() - 1)));
    Bytes huge = digest;
    // Byte 3 is the most significant one, so 1000 rounds become 0xFF0003E8, or 4278191080. Verify
    // has to refuse the count before it starts computing.
    huge[3] = 0xFF; // 4 billion rounds asked by a hostile file
    EXPECT_FALSE(password.Verify("pw", salted, huge));
    Bytes zero = digest;
    zero[0] = zero[1] = zero[2] = zero[3] = 0;
    EXPECT_FALSE(password.Verify("pw", salted, zero));
}

TEST(DocPassword, EncodePasswordTextBySelector)
{
    DocPassword password;
    const PasswordWords& w = password.Words();
    EXPECT_EQ(password.EncodePasswordText("abc", w.digestMethod), DocPassword::PlainDigest("abc"));
    // Only the size can be compared, because each call draws a new salt.
    EXPECT_EQ(password.EncodePasswordText("abc", w.saltedDigestMethod).size(), DocPassword::kSaltedDigestBytes);
    // Scrambling is an exclusive-or, so applying the same word again gives the text back.
    EXPECT_EQ(password.XorKeyText(password.EncodePasswordText("ヒント", w.hintScramble)), "ヒント");
    // A word that is none of the three gives no bytes, and so does an empty text.
    EXPECT_TRUE(password.EncodePasswordText("abc", 0x12345678).empty());
    EXPECT_TRUE(password.EncodePasswordText("", w.digestMethod).empty());
}

TEST(DocPassword, HintIsScrambledWithTheWordLeastSignificantByteFirst)
{
    // The scramble word 0x04030201 supplies the key bytes 01 02 03 04 in turn. So 82 A0 61 becomes
    // 82^01 = 83, A0^02 = A2 and 61^03 = 62.
    PasswordWords words{0x11111111, 0x22222222, 0x04030201};
    DocPassword password(words);
    // "あa" in CP932 is 82 A0 61.
    EXPECT_EQ(password.EncodePasswordText("あa", words.hintScramble), (Bytes{0x83, 0xA2, 0x62}));
    // The fourth byte, 04^04, gives zero and ends the text. The 43 after it is not decoded.
    EXPECT_EQ(password.XorKeyText({0x83, 0xA2, 0x62, 0x04, 0x43}), "あa"); // ends at the zero byte
}

TEST(DocPassword, BlockRoundTripAsksOnceAndKeepsEverything)
{
    DocPassword password;
    DocPasswordState state = password.NoPassword();
    password.SetPassword(state, "secret", "校長の誕生日");
    CArchive out(CArchive::store);
    password.WriteBlock(out, state);

    CArchive in = Reloaded(out);
    int asked = 0;
    std::string hint;
    EXPECT_EQ(password.ReadBlock(in, Answer("secret", &asked, &hint)), state);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(hint, "校長の誕生日");
    // The block must be used up exactly; whatever follows it in an archive is read from where
    // ReadBlock stops.
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(DocPassword, BlockBytesByHand)
{
    PasswordWords words{0x11111111, 0x22222222, 0x04030201};
    DocPassword password(words);
    const Bytes digest = DocPassword::PlainDigest("abc");
    // The layout is the hint's length, the scrambled hint, the method word, the digest's length
    // (0x20 = 32) and the digest. The hint "ac" is 61 63, scrambled to 61^01 = 60 and 63^02 = 61.
    // Explicit lengths are given because a C string would end at the first zero byte.
    std::string bytes = std::string("\x02\x00\x00\x00", 4) + "\x60\x61"  // hint "ac" scrambled
                      + std::string("\x11\x11\x11\x11", 4)               // the plain method word
                      + std::string("\x20\x00\x00\x00", 4) + std::string(digest.begin(), digest.end());
    CArchive in(CArchive::load, Bytes(bytes.begin(), bytes.end()));
    const DocPasswordState state = password.ReadBlock(in, Answer("abc"));
    EXPECT_EQ(state.hint, "ac");
    EXPECT_EQ(state.method, 0x11111111u);
    EXPECT_EQ(state.digest, digest);

    CArchive out(CArchive::store);
    password.WriteBlock(out, state);
    // Writing the state again must give the same bytes, which ties WriteBlock to this layout as
    // well as ReadBlock.
    EXPECT_EQ(out.GetData(), Bytes(bytes.begin(), bytes.end()));
}

TEST(DocPassword, CancelledAndWrongEntriesAreTheirErrors)
{
    DocPassword password;
    DocPasswordState state = password.NoPassword();
    password.SetPassword(state, "secret", "");
    CArchive out(CArchive::store);
    password.WriteBlock(out, state);

    // A prompt that returns false and a missing prompt are treated alike, as a cancelled entry. A
    // confirmed entry that differs only in case has its own error.
    EXPECT_EQ(ErrTypeOf([&] {
                  // Reading moves the archive forward, so each attempt gets a new one.
                  CArchive in = Reloaded(out);
                  password.ReadBlock(in, [](const std::string&, PasswordCheck&) { return false; });
              }),
              ERRTYPE_PASSWORD_SET);
    EXPECT_EQ(ErrTypeOf([&] {
                  CArchive in = Reloaded(out);
                  password.ReadBlock(in, PasswordPrompt());
              }),
              ERRTYPE_PASSWORD_SET);
    EXPECT_EQ(ErrTypeOf([&] {
                  CArchive in = Reloaded(out);
                  password.ReadBlock(in, Answer("Secret"));
              }),
              ERRTYPE_PASSWORD_WRONG);
    // Only the last entry counts: a right one after wrong ones opens.
    CArchive in = Reloaded(out);
    EXPECT_NO_THROW(password.ReadBlock(in, [](const std::string&, PasswordCheck& check) {
        check.Check("a");
        check.Check("b");
        check.Check("secret");
        return true;
    }));
}

TEST(DocPassword, BlockWithoutDigestIsNoPasswordAndAsksNothing)
{
    DocPassword password;
    // Here the hint is "x", the method word is four bytes of 07 and the digest length is zero. The
    // zero alone decides: hint and method word are dropped, and the result equals NoPassword.
    const std::string bytes = std::string("\x01\x00\x00\x00", 4) + "x" + std::string(4, '\x07') + std::string(4, '\0');
    CArchive in(CArchive::load, Bytes(bytes.begin(), bytes.end()));
    int asked = 0;
    const DocPasswordState state = password.ReadBlock(in, Answer("x", &asked));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(state, password.NoPassword());
}

TEST(DocPassword, DamagedBlockCountsAreReadErrorsBeforeAnyAllocation)
{
    DocPassword password;
    const std::string cases[] = {
        std::string("\xFF\xFF\xFF\xFF", 4),                                               // hint beyond the file
        std::string("\x05\x00\x00\x00", 4) + "ab",                                        // hint cut short
        std::string("\x00\x00\x00\x00", 4) + std::string(4, '\x01') + "\x00\x10\x00\x00", // digest above the maximum
        std::string("\x00\x00\x00\x00", 4) + std::string(3, '\x01'),                      // method word cut short
    };
    for (const auto& bytes : cases) {
        // Blocks whose counts do not fit what follows. The first asks for 4294967295 bytes of
        // hint, the second for five where two are left, and the last has three bytes where the
        // method word needs four.
        CArchive in(CArchive::load, Bytes(bytes.begin(), bytes.end()));
        EXPECT_THROW(password.ReadBlock(in, Answer("x")), CArchiveException) << Hex(Bytes(bytes.begin(), bytes.end()));
    }
}

TEST(DocPassword, WritingAHintThatCannotBeStoredIsTheHintError)
{
    DocPassword password;
    // Filled in directly, since SetPassword would refuse this hint and leave the state alone.
    DocPasswordState state{"\xF0\x9F\x98\x80", password.Words().saltedDigestMethod,
                           DocPassword::SaltedDigest("pw", kSalt, 1000)};
    CArchive out(CArchive::store);
    EXPECT_EQ(ErrTypeOf([&] { password.WriteBlock(out, state); }), ERRTYPE_HINT_ENCRYPT);
    // The hint is encoded before anything is written, so a failure leaves no half-written block in
    // the archive.
    EXPECT_TRUE(out.GetData().empty());
}

TEST(PasswordWords, SettingsGiveTheWordsAndFallBackAsAWhole)
{
    TempFolder dir;
    struct Case {
        const char* text;
        PasswordWords expected;
    };
    // Words may be hexadecimal or decimal. Two equal words, a text that is no number, or a value
    // beyond 32 bits such as 0x100000000 spoil the whole set: the good ones are not kept, because
    // a mixture would match neither the settings nor the defaults.
    const Case cases[] = {
        {"[Password]\nDigestMethodWord=0x10\nSaltedDigestMethodWord=0x20\nHintScrambleWord=48\n", {0x10, 0x20, 48}},
        {"", PasswordWords::Defaults()},
        {"[Password]\nDigestMethodWord=0x10\nSaltedDigestMethodWord=0x10\nHintScrambleWord=0x30\n",
         PasswordWords::Defaults()},
        {"[Password]\nDigestMethodWord=0x10\nSaltedDigestMethodWord=zz\nHintScrambleWord=0x30\n",
         PasswordWords::Defaults()},
        {"[Password]\nDigestMethodWord=0x100000000\nSaltedDigestMethodWord=0x20\nHintScrambleWord=0x30\n",
         PasswordWords::Defaults()},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A file of its own for each case, so nothing is left from the one before.
        const std::string path = dir / ("setting" + std::to_string(i++) + ".ini");
        WriteBytes(path, c.text);
        IniFile ini;
        ini.Load(path);
        const PasswordWords words = PasswordWords::FromSettings(ini);
        EXPECT_EQ(words.digestMethod, c.expected.digestMethod) << c.text;
        EXPECT_EQ(words.saltedDigestMethod, c.expected.saltedDigestMethod) << c.text;
        EXPECT_EQ(words.hintScramble, c.expected.hintScramble) << c.text;
    }
}

// The shipped words must be the built-in ones: files carry them.
TEST(PasswordWords, ShippedSettingsEqualTheBuiltInWords)
{
    IniFile ini;
    // Without this check a file that failed to load would give the defaults and pass the
    // comparison below. The literal on the next line likewise proves that the value was read and
    // not fallen back on.
    ASSERT_TRUE(ini.Load(ShippedSettingPath()));
    ASSERT_EQ(ini.GetString("Password", "DigestMethodWord", ""), "0x53324854");
    const PasswordWords shipped = PasswordWords::FromSettings(ini);
    const PasswordWords builtIn = PasswordWords::Defaults();
    EXPECT_EQ(shipped.digestMethod, builtIn.digestMethod);
    EXPECT_EQ(shipped.saltedDigestMethod, builtIn.saltedDigestMethod);
    EXPECT_EQ(shipped.hintScramble, builtIn.hintScramble);
}
