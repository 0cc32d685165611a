/*
 * Runs the command that sets or changes the document's password. An existing password must be
 * matched first, then the new one and its hint are edited. The digest is worked out on a copy of
 * the password state, so a cancelled dialog, an unusable hint or a thrown error leaves the
 * document's own state as it was.
 */
#include "TavorinDoc.h"

#include "DocShell.h"
#include "ThrowException.h"

namespace {

// The new password is wiped however the command ends.
class WipedText {
public:
    WipedText() = default;
    ~WipedText() { DocPassword::Wipe(text); }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;

    std::string text;
};

} // namespace

bool CTavorinDoc::SetPasswordHint(const std::string& hint)
{
    // False tells the caller that nothing changed; the digest setter below reports in the same
    // way.
    if (m_password.hint == hint)
        return false;
    m_password.hint = hint;
    return true;
}

bool CTavorinDoc::SetPasswordDigest(std::uint32_t method, const std::vector<std::uint8_t>& digest)
{
    if (m_password.method == method && m_password.digest == digest)
        return false;
    m_password.method = method;
    m_password.digest = digest;
    return true;
}

void CTavorinDoc::OnSetPassword()
{
    const DocPassword password = m_fileIO ? m_fileIO->Password() : DocPassword();
    const bool hadPassword = m_password.HasPassword();
    if (hadPassword) {
        PasswordCheck check(password, m_password.method, m_password.digest);
        // False here means the user gave up, which ends the command without a message. A prompt
        // that closed normally must still have matched on its last entry.
        if (!DocDialog(&DocDialogs::askPassword, m_password.hint, check))
            return;
        if (!check.LastMatched()) {
            DocMessageBox("パスワードが違います。");
            return;
        }
    }

    WipedText newPassword;
    std::string hint;
    if (!DocDialog(&DocDialogs::editPassword, newPassword.text, hint)) {
        DocMessageBox(hadPassword ? "パスワードの変更はしませんでした。" : "パスワードは設定しませんでした。");
        return;
    }
    DocPasswordState state = m_password;
    try {
        // New digests are always salted, so setting the same password again upgrades a plain one.
        if (password.SetPassword(state, newPassword.text, hint) == DocPassword::SetResult::HintNotStorable) {
            DocMessageBox("ヒントの暗号化に失敗しました。別のキーワードを試してください。");
            return;
        }
    } catch (const ThrowException& e) {
        DocMessageBox(e.GetMessage());
        return;
    }
    SetPasswordHint(state.hint);
    SetPasswordDigest(state.method, state.digest);
    SetModifiedFlag(true);
}
