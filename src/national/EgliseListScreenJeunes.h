#pragma once

#include "core/backend/Outcome.h"
#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"
#include "national/EgliseJeunes.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace core::ui {
class StaggeredColumn;
}

namespace national {

class Fade;

// Every church with its youth counts; reloadable, with a message and an icon per kind of failure.
class EgliseListScreenJeunes : public QWidget {
    Q_OBJECT
public:
    explicit EgliseListScreenJeunes(QWidget* parent = nullptr);

    QString shownState() const; // "loading", "error", "empty" or "list"
    QString errorText() const;
    QString errorIcon() const { return m_errorIconName; }
    const QList<EgliseJeunes>& eglises() const { return m_eglises; }

    void _refreshEglises();

private:
    // The failure's view: its icon, and its words (a refusal's own, where it said some).
    void showFailure(const core::Problem& problem);
    QWidget* _buildEgliseCard(const EgliseJeunes& eglise);

    core::ui::LatestRequest m_request;
    QList<EgliseJeunes> m_eglises;
    core::ui::LoadView* m_body = nullptr;
    QString m_errorIconName;
    core::ui::StaggeredColumn* m_list = nullptr;
    Fade* m_fade = nullptr;
};

} // namespace national
