// tovo-standin: the stand-in forecast service as a program, for the README's run command and
// for scripts, which read the port from the first line it prints.
#include <QGuiApplication>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "standin/CommandLine.h"
#include "standin/Server.h"

int main(int argc, char** argv) {
    standin::Options defaults;
    defaults.symbols = TOVO_STANDIN_SYMBOLS;
    defaults.places = TOVO_STANDIN_PLACES;
    defaults.gazetteer = TOVO_STANDIN_GAZETTEER;
    try {
        const standin::Options options =
            standin::parseCommandLine({argv + 1, argv + argc}, defaults);
        if (options.help) {
            std::cout << standin::usage();
            return 0;
        }

        standin::ServerConfig config{standin::SymbolTable::load(options.symbols),
                                     standin::PlaceDirectory::load(options.places)};
        config.gazetteer = standin::Gazetteer::load(options.gazetteer);
        config.log = &std::cerr;
        config.banners = standin::loadHouseBanners(TOVO_STANDIN_BANNERS);
        config.art = TOVO_STANDIN_ART;

        // Blocked before any thread starts, so every thread inherits the mask and the signals
        // arrive only at sigwait below.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        // The meteograms' text is drawn with Qt, which wants a GUI application; it never shows
        // a window, so it needs no display. What Qt says of the environment while it starts
        // (no runtime folder, say) would only come before the start line of the log.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const QtMessageHandler qtMessages =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const QGuiApplication qt(argc, argv);
        qInstallMessageHandler(qtMessages);

        standin::Server server(std::move(config));
        const int port = server.start(options.port);
        std::cout << "tovo-standin listening on http://127.0.0.1:" << port << std::endl;

        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
        return 0;
    } catch (const std::invalid_argument& error) {
        std::cerr << "tovo-standin: " << error.what() << '\n' << standin::usage();
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "tovo-standin: " << error.what() << '\n';
        return 1;
    }
}
