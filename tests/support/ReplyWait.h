#pragma once

#include "core/backend/BackendClient.h"

#include <QString>

class TestEnv;

// Posts a JSON body straight to the stand-in, past any page, and waits (five seconds at most) for
// its answer; an empty Reply when none came.
core::Reply postAndWait(TestEnv& env, const QString& path, const QByteArray& body);
