#pragma once

// What the national pages share: their own title band, avatars, the placeholder cards shown while
// a list loads, the column whose cards slide in one after another, and the wording helpers of the
// failures they nest.

#include "core/backend/Outcome.h"
#include "core/ui/LoadView.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace core::ui {
class NetworkImage;
class StaggeredColumn;
} // namespace core::ui

namespace national {

// "Exception: " followed by the message: how an error raised with a message reads when nested.
QString exceptionText(const QString& message);
// `text` without its first "Exception: ".
QString withoutFirstException(QString text);

// How a failed load of a member list (a local committee, a bureau) reads, nested: the client's
// words for a failed exchange, the status the backend answered, a refusal's words, or `unreadable`
// for an answer it could not read.
QString memberLoadError(const core::Problem& problem, const QString& unreadable);

// The words a national list read has for its failures: its own sentence for a line at fault, for an
// exchange that failed and for a body that is not JSON; every other failure follows `unexpected`,
// a status as `statusError` and its code, a refusal in its words or `noneFound`.
struct ListReadTexts {
    QString statusError; // + the status
    QString noneFound;   // a reply without success, and without a message
    QString connection;  // no connection
    QString protocol;    // the exchange failed after connecting
    QString malformed;   // the body is not JSON
    QString unexpected;  // + the text form of any other failure
};
core::FailureTexts listReadFailureTexts(const ListReadTexts& texts);

// A page's own title band under the shell's app bar: a coloured bar with the title (centred or at
// the start), room for actions at its end and, under it, an optional row (a field, a picker).
class PageBar : public QWidget {
    Q_OBJECT
public:
    PageBar(const QString& title, const QColor& background, bool centred, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QHBoxLayout* titleRow() const { return m_row; }
    QVBoxLayout* column() const { return m_column; }
    void addAction(QWidget* action);

private:
    QLabel* m_title = nullptr;
    QHBoxLayout* m_row = nullptr;
    QVBoxLayout* m_column = nullptr;
};

// A round photo: the person icon while there is no address, the picture once it has loaded, the
// plain background when it cannot be had (or the person icon when `iconOnFailure`).
core::ui::NetworkImage* avatarImage(int diameter, QWidget* parent,
                                    const QColor& background = core::theme::kGrey300);
// Makes `avatar` (from avatarImage) a photo that cannot be had: its plain background at once.
void showPhotoUnavailable(core::ui::NetworkImage* avatar, const QColor& background = core::theme::kGrey300);

// A filled button with an icon before its label ("Réessayer", "Actualiser la liste").
QPushButton* actionButton(const QString& label, const QString& icon, const QColor& colour, QWidget* parent);

// One line of a count card: the icon and "label:" on the left, the value at the right end.
QWidget* statRow(const QString& icon, const QString& label, const QString& value, const QColor& colour,
                 QWidget* parent);

// One count of a church's card, shown as a stat row.
struct ChurchCount {
    QString icon;
    QString label;
    qint64 value = 0;
    QColor colour;
};
// The counts both church cards open with: the total under `totalIcon`, then men, women and children.
QList<ChurchCount> peopleCounts(const QString& totalIcon, qint64 total, qint64 men, qint64 women,
                                qint64 children);
// A church's count card ("churchCard"): what `head` adds to the card's column, then a stat row per
// count.
QWidget* churchCountsCard(const std::function<void(QVBoxLayout* column, QWidget* card)>& head,
                          const QList<ChurchCount>& counts);

// The filter field of a page's bar: white, rounded, a magnifier in front.
QLineEdit* filterField(const QString& hint, QWidget* parent);

// The looks of a national list's failure, as a load view shows it: a red icon (the one the failure
// names, see `showListFailure`) over the text and a "Réessayer" button under it.
core::ui::LoadViewLook listFailureLook(const QColor& buttonColour, const QColor& textColour);
// Shows `text` under the red `icon` in `view`'s failure.
void showListFailure(core::ui::LoadView* view, const QString& icon, const QString& text);

// A frameless scroll area, as wide as its view, around a new column of cards named `name` with the
// given margins (StaggeredColumn::setMargins): how the national lists scroll their cards.
struct ScrolledColumn {
    QScrollArea* scroll = nullptr;
    core::ui::StaggeredColumn* column = nullptr;
};
ScrolledColumn scrolledColumn(const QString& name, int side, int top, int spacing, QWidget* parent);

// The fade of a page body from transparent to opaque (core::ui::fadeIn); a `start` of 0 keeps the body
// transparent until the first play.
class Fade : public QObject {
    Q_OBJECT
public:
    Fade(QWidget* target, int durationMs, bool easeIn, qreal start);
    void play();

private:
    QWidget* m_target = nullptr;
    int m_duration = 0;
    QEasingCurve m_curve;
};

// The church picker rule: the session church when it is one of the names exactly, else the first
// name; none without names.
std::optional<QString> pickChurch(const QStringList& names, const std::optional<QString>& session);

} // namespace national
