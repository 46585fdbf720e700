#pragma once

#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

class QAbstractButton;
class QPushButton;

namespace core::ui {

struct SuccessDialogOptions {
    QString message;
    QFont titleFont = theme::font(theme::kRoboto, 24, QFont::Bold); // "Succès !"
    QFont messageFont = theme::font(theme::kRoboto, 16);
    QFont okFont = theme::font(theme::kRoboto, 18);
    QColor okColor = theme::kBlue;
    int width = 420;
};

// The confirmation card with a green band on top: a white check-circle, "Succès !", then the message
// centred and a centred "OK" (object name "successDialogOk").
class SuccessDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 20;

    explicit SuccessDialog(const SuccessDialogOptions& options, QWidget* parent = nullptr);
    QPushButton* okButton() const { return m_ok; }

signals:
    void accepted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_band = nullptr;
    QPushButton* m_ok = nullptr;
};

// Shows it over the window as a result box (showResultBox), "OK" focused.
OverlayDialog* showSuccessDialog(QWidget* anyWidgetOfWindow, const SuccessDialogOptions& options,
                                 OverlayDialog::CloseCallback onClose = {});

// Every box that only tells a result goes through here. Shows `box` with its one answer `ok`: a
// click beside it leaves it open; `ok`, Return and Escape close it, handing `onClose` the result true.
OverlayDialog* showResultBox(QWidget* anyWidgetOfWindow, QWidget* box, QAbstractButton* ok,
                             OverlayDialog::CloseCallback onClose = {});

} // namespace core::ui
