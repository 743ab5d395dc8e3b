// Modal windows in words, for the messages of waits that fail.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

// "title" (class, object name) of a window.
inline QString ModalWindowName(const QWidget* w) {
    if (!w) return QStringLiteral("none");
    QString kind = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) kind += QStringLiteral(" ") + w->objectName();
    return QStringLiteral("\"%1\" (%2)").arg(w->windowTitle(), kind);
}

// The modal windows on the screen, the active one last; empty when none is.
inline QString OpenModalWindows() {
    QStringList names;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal() && w != QApplication::activeModalWidget()) names << ModalWindowName(w);
    if (const QWidget* active = QApplication::activeModalWidget()) names << ModalWindowName(active);
    return names.join(QStringLiteral(", "));
}

// The message of a wait for the modal windows to close.
inline QString ModalsStillOpen() { return QStringLiteral("still open: ") + OpenModalWindows(); }
