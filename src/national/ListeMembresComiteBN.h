/*
 * Declares the committee screen, whose state is two independent loads, church names and members,
 * plus the filtered copy of the members that the cards are built from.
 */
#pragma once

#include "core/ui/LatestRequest.h"
#include "national/MembreComiteLocal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace national {

class CardListBody;
class ChurchArea;
class ChurchPicker;

// The local committee of a church that the national administrator picks.
class ListeMembresComiteBN : public QWidget {
    Q_OBJECT
public:
    explicit ListeMembresComiteBN(QWidget* parent = nullptr);

    std::optional<QString> selectedEglise() const { return m_selectedEglise; }
    QStringList eglises() const { return m_eglises; }
    QString churchArea() const;
    CardListBody* body() const { return m_body; }
    const QList<MembreComiteLocal>& filtered() const { return m_filteredMembres; }
    // True while either load runs, so the gap between names and members shows as one wait.
    bool isLoading() const { return m_isLoadingEglises || m_members.isLoading(); }

    void _initializePageData();
    void _fetchData(const QString& nomEglise);
    void chooseChurch(const QString& name);

private:
    void _filterMembres();
    void showChurchArea();
    void showBody(bool animate);
    void refreshAction();

    // Members as loaded; the filter rebuilds m_filteredMembres from this list, so clearing the
    // text brings back those it hid.
    QList<MembreComiteLocal> m_allMembres;
    QList<MembreComiteLocal> m_filteredMembres;
    QStringList m_eglises;
    std::optional<QString> m_selectedEglise;
    bool m_isLoadingEglises = true;
    // Set when the church names failed to load; it takes precedence over m_memberError in the
    // body.
    std::optional<QString> m_errorMessage;
    // Ready-to-show text of a failed member load, reset at the start of the next one.
    std::optional<QString> m_memberError;
    core::ui::LatestRequest m_churches;
    core::ui::LatestRequest m_members;

    ChurchArea* m_churchArea = nullptr;
    ChurchPicker* m_picker = nullptr;
    QLineEdit* m_filter = nullptr;
    CardListBody* m_body = nullptr;
};

} // namespace national
