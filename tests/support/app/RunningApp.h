#pragma once

#include "app/window/ContentView.h"
#include "support/library/TestLibrary.h"
#include "support/platform/Sandbox.h"
#include "support/widgets/Driving.h"

namespace brumelo::test {

/// The application as `main` puts it together, with its window shown. A second one, made after the
/// first is gone, is a restart.
struct RunningApp
{
    RunningApp()
    {
        show(window);
        waitUntilIdle(library);
    }

    ~RunningApp() { settle(); }

    LibraryModel library;
    CardModel cards{hostSmartCards(), scratch("dev")};
    AppModel app{library, cards};
    ContentView window{app};
};

} // namespace brumelo::test
