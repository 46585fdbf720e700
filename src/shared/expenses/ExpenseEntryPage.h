#pragma once

#include "core/ui/DialogCard.h"
#include "shared/expenses/ExpenseApi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace core::ui {
class ChoiceField;
class OutlinedField;
} // namespace core::ui

namespace shared {

class TextAreaField;

// What tells one family's expense form from another's.
struct ExpenseEntrySetup {
    QString objectName;
    QString typesPath;
    QString savePath;
    // The comment box's lines in a window wider than 600 px, and in a narrower one.
    int commentLines = 6;
    int narrowCommentLines = 6;
    // The snackbar of a save tried without a session church.
    QString noChurchOnSave;
};

// Records one expense of the session church: amount (with up to two decimals), date, category among
// the church's categories, and a comment. A save that succeeds closes the dialog with true.
class ExpenseEntryPage : public core::ui::DialogCard {
    Q_OBJECT
public:
    ExpenseEntryPage(ExpenseEntrySetup setup, QWidget* parent);

    bool isBusy() const { return m_isLoading; }
    QList<expenses::ExpenseCategory> typesDepense() const { return m_typesDepense; }

signals:
    // A save failed in a way that may have stored it all the same: what the list shows may be old.
    void mayHaveBeenSaved();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadInitialData();
    bool _loadEgliseLocale();
    void _chargerTypesDepense();
    void _ajouterDepense();
    void setBusy(bool busy);
    void buildCategoryField();
    void showDate();

    ExpenseEntrySetup m_setup;
    core::ui::OutlinedField* m_montantController = nullptr;
    core::ui::OutlinedField* m_dateController = nullptr;
    TextAreaField* m_commentaireController = nullptr;
    core::ui::ChoiceField* m_typeField = nullptr;
    QDate m_selectedDate;
    QList<expenses::ExpenseCategory> m_typesDepense;
    std::optional<QString> m_egliseLocale;
    bool m_isLoading = true; // start-up reads the church and the categories

    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_typeSlot = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace shared
