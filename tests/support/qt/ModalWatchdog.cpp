// Part of every window test: no test waits for ever on a modal window. One
// that stays the active modal window for kModalBoundSeconds is named in a
// failure of the running test and closed, so the event loop that shows it
// ends and the test goes on to its end.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "support/qt/ModalWindows.h"

namespace {

constexpr int kModalBoundSeconds = 60;

class ModalWatchdog : public QObject {
public:
    explicit ModalWatchdog(QObject* parent) : QObject(parent) {
        m_timer.setInterval(250);
        connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
        m_timer.start();
    }

private:
    void check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != m_modal) {
            m_modal = modal;
            m_since.start();
            return;
        }
        if (!modal || m_since.elapsed() < kModalBoundSeconds * 1000) return;
        const QString message = QStringLiteral("a modal window stayed open %1 s and nothing closed it: %2")
                                    .arg(kModalBoundSeconds)
                                    .arg(ModalWindowName(modal));
        if (QTest::currentTestFunction()) QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        else qFatal("%s", qPrintable(message));
        m_since.start();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_modal;
    QElapsedTimer m_since;
};

void startModalWatchdog() { new ModalWatchdog(QCoreApplication::instance()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startModalWatchdog)
