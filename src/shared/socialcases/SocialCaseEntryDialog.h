#pragma once

#include "core/ui/DialogCard.h"
#include "shared/PageKit.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace core::ui {
class CircularProgress;
class OutlinedField;
} // namespace core::ui

namespace shared {

// Records one social case of the session church; after a save that succeeds it closes itself and
// calls onSuccess. A save that timed out may have been stored: onSuccess then runs when the dialog
// goes, so that the list shows whether it was.
class SocialCaseEntryDialog : public core::ui::DialogCard {
    Q_OBJECT
public:
    // `savePath`: the family's endpoint that records a case; `cancelLabel`: the words of the button
    // that closes without saving; `titleFont`: the family's typeface for the title.
    SocialCaseEntryDialog(const QString& objectName, const QString& savePath, const QString& cancelLabel,
                          const QString& titleFont, std::function<void()> onSuccess, QWidget* parent);
    ~SocialCaseEntryDialog() override;

    bool isBusy() const { return m_isLoading; }
    QString message() const { return m_message; }

private:
    void _loadEgliseLocale();
    void _submitForm();
    void setBusy(bool busy);
    void setMessage(const QString& message);

    QString m_savePath;
    std::function<void()> m_onSuccess;
    core::ui::OutlinedField* m_personneController = nullptr;
    core::ui::OutlinedField* m_dateController = nullptr;
    core::ui::OutlinedField* m_valeurController = nullptr;
    TextAreaField* m_resumeController = nullptr;
    QDate m_selectedDate;
    bool m_isLoading = false;
    QString m_message;
    std::optional<QString> m_egliseLocale;
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_ajouter = nullptr;
    core::ui::CircularProgress* m_ring = nullptr;
};

} // namespace shared
