#pragma once

#include "core/ui/LatestRequest.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace core::ui {
class LoadView;
} // namespace core::ui

namespace youth {

// One entry of a church's yearly youth programme, as the list reads it.
struct Programme {
    qint64 ID_PROG_JEUNESSE = 0;
    bool hasId = false; // the identifier read as a whole number
    QString date;
    QString lieu;
    QString dirigeant;
    QString orateur;
    QString type_activite;
    int annee = 0;
    QString heureDebut;
    QString heureFin;
    QString eglise_locale;

    // Throws core::DecodeError when a text key is missing, null or not a string. The identifier and
    // the year are read from their text form: 0 and the current year when that is not a number.
    static Programme fromJson(const QJsonObject& json);
};

// A programme date as the cards show it: "15 janv..2024", "05 mars.2024"; a text that is not a date
// is shown as it is.
QString programmeDate(const QString& text);

// The youth programme entries of the session church for one year, one card each; deletion after a
// confirmation and the entry form in a dialog. Built once by the shell.
class ListeProgrammesPage : public QWidget {
    Q_OBJECT
public:
    // `role`: the fixed text "admin" the shell gives.
    explicit ListeProgrammesPage(const QString& role, QWidget* parent = nullptr);
    QString role() const { return m_role; }

    // "nochurch", "loading", "error", "empty" or "list".
    QString shownView() const;
    QString errorText() const;
    int selectedYear() const { return m_year; }
    const QList<Programme>& programmes() const { return m_programmes; }

    void _onYearChanged(int year);
    void refreshList();

private:
    void _loadNomEgliseAndFetchPrograms();
    void _fetchProgrammes();
    void _deleteProgramme(qint64 id);
    void _showAddProgrammePopup();
    void _showSnackBar(const QString& text, const QColor& color);
    QWidget* buildCard(const Programme& programme);
    void render();

    QString m_role;
    std::optional<QString> m_church;
    int m_year = 0;
    QList<int> m_years;
    QList<Programme> m_programmes;
    std::optional<QString> m_error;
    core::ui::LatestRequest m_load;

    QComboBox* m_yearBox = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QWidget* m_noChurchView = nullptr;
    QWidget* m_emptyView = nullptr;
    QWidget* m_listView = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace youth
