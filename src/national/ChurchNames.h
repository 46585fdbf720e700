#pragma once

#include "core/backend/BackendClient.h"

#include <QComboBox>
#include <QObject>
#include <QStackedWidget>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;

namespace national {

// The words a page uses about the church list: its diagnostic lines, the message of a refused
// status and of a reply without churches, and the text of each kind of failure.
struct ChurchListTexts {
    QString call;        // diagnostic: + the URL
    QString statusLine;  // diagnostic: + the status
    QString bodyLine;    // diagnostic: + the body
    QString statusError; // + the status
    QString noChurch;    // a reply without success, and without a message
    QString connection;  // no connection
    QString protocol;    // the exchange failed after connecting
    QString malformed;   // the body is not JSON
    QString unexpected;  // + the text form of any other failure
};

// The texts of the member and youth lists, and those of the local committees' page.
ChurchListTexts memberChurchTexts();
ChurchListTexts committeeChurchTexts();

// Loads the church names of the pickers (strings only). `done` gets the names, or none and the
// failure text.
using ChurchNamesDone = std::function<void(const std::optional<QStringList>& names, const QString& error)>;
void loadChurchNames(QObject* context, const ChurchListTexts& texts, ChurchNamesDone done);

// The picker of a church, in the page's bar: a box with a city icon.
class ChurchPicker : public QComboBox {
    Q_OBJECT
public:
    explicit ChurchPicker(QWidget* parent = nullptr);
    // Fills it without announcing a choice.
    void setChurches(const QStringList& names, const std::optional<QString>& selected);

signals:
    // A name chosen by the user; `again` when it was the name already shown.
    void churchChosen(const QString& name, bool again);

private:
    QString m_current;
    bool m_filling = false;
};

// What a page's bar shows of the church list: a small ring while it loads, "Erreur: " and the
// failure, "Aucune église disponible", or the picker.
class ChurchArea : public QStackedWidget {
    Q_OBJECT
public:
    explicit ChurchArea(QWidget* parent = nullptr);
    ChurchPicker* picker() const { return m_picker; }
    void showState(bool loading, const std::optional<QString>& error, bool noChurch);
    // The text shown in place of the picker; empty while the ring or the picker shows.
    QString text() const;

private:
    QLabel* m_text = nullptr;
    ChurchPicker* m_picker = nullptr;
};

} // namespace national
