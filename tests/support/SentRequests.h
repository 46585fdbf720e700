#pragma once

// The tests that pin what an Api call puts on the wire, byte by byte: one row per call, sent against
// the in-process stand-in and compared with what it received.

#include "support/TestEnv.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <QtTest>

#include <functional>

struct SentRequest {
    const char* name;
    QString path;
    std::function<void(QWidget* page)> send;
    QByteArray jsonBody;                 // the exact body of a JSON request
    QList<QPair<QString, QString>> form; // the fields of a form or multipart request, in order
};

// Sends `sent` from a page of its own and checks that the stand-in received a POST with exactly its
// JSON body, or its form fields in order. `ownFields` first takes from the received fields what the
// call adds of its own (a time stamp), checking it as it goes.
inline void verifySentRequest(const SentRequest& sent,
                              const std::function<void(QList<QPair<QString, QString>>&)>& ownFields = {})
{
    TestEnv env;
    QWidget page;
    sent.send(&page);
    const auto request = env.waitForRequest(sent.path);
    QVERIFY(request);
    QCOMPARE(request->method, QStringLiteral("POST"));
    if (!sent.jsonBody.isEmpty()) {
        QCOMPARE(request->body, sent.jsonBody);
        return;
    }
    QList<QPair<QString, QString>> form = request->form;
    if (ownFields) {
        ownFields(form);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(form, sent.form);
}
