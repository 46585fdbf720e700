#pragma once

#include "core/ui/DialogCard.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"
#include "shared/Family.h"

#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace core::ui {
class OutlinedField;
class ScaleSwitch;
} // namespace core::ui

namespace shared {

// What tells one family's category form from another's: its endpoint and its words.
struct ExpenseCategoryEntrySetup {
    // Local: the field and the button sit on a raised card; above 600 px of window width the text
    // and spacing grow; the progress indicator and the save button trade places with a scale
    // animation; rounded green and red snackbars for 3 s. Youth: an "Annuler" button under the save
    // button; a label of blanks passes the form's check (the backend then answers for it);
    // snackbars in the toolkit's default look.
    Family family = Family::Local;
    QString objectName = {};
    QString addPath = {};
    QString title = {};
    QString hint = {};
    // The Material icon in front of the label field.
    QString fieldIcon = {};
    QString emptyLabelText = {};
    // Shown beside the field's own message when the label is empty; none shows only the field's.
    std::optional<QString> emptyLabelSnack = {};
    QString saveText = {};
    QString saveIcon = {};
    QString noChurchText = {};
    QString saveWithoutChurchText = {};
};

// Adds one expense category for the session church; the whole content of the dialog the category
// list opens. A save that succeeds closes the dialog with true; one that fails keeps the label.
class ExpenseCategoryEntryPage : public core::ui::DialogCard {
    Q_OBJECT
public:
    ExpenseCategoryEntryPage(ExpenseCategoryEntrySetup setup, QWidget* parent);

    bool isBusy() const { return m_isLoading; }
    // As tall as the title bar and the whole form, which scrolls when given less.
    QSize sizeHint() const override;

protected:
    // The words of a save that gave no usable answer.
    virtual QString failureText(const core::Problem& problem) const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _recupererEgliseLocale();
    void _ajouterTypeDepense();
    void _showSnackBar(const QString& message, const QColor& colour);
    void setBusy(bool busy);
    void applyWidth();
    void buildLibelleField(bool wide);

    ExpenseCategoryEntrySetup m_setup;
    core::ui::OutlinedField* m_libelleController = nullptr;
    std::optional<QString> m_egliseLocale;
    bool m_isLoading = false;
    std::optional<bool> m_wide; // the look in place, none before the first show
    QWidget* m_bar = nullptr;
    QLabel* m_title = nullptr;
    QScrollArea* m_scroll = nullptr;
    QBoxLayout* m_fields = nullptr;
    core::ui::ScaleSwitch* m_action = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace shared
