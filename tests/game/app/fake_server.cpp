// A stand-in for the local game server in the desktop game's tests: it listens where it is told
// (--address A --port P, the arguments the game passes), writes its arguments to the file named by
// --db, and accepts connections until it is asked to stop.
#include <arpa/inet.h>
#include <csignal>
#include <signal.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }
} // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string database;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0) port = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--db") == 0) database = argv[i + 1];
    }
    if (!database.empty()) {
        std::ofstream out(database);
        for (int i = 1; i < argc; ++i) out << argv[i] << "\n";
    }
    // Without SA_RESTART, so a stop request wakes the waiting accept.
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigaction(SIGTERM, &stop, nullptr);
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0) return 3;
    while (!stopRequested) {
        int client = accept(listener, nullptr, nullptr);
        if (client >= 0) close(client);
    }
    close(listener);
    return 0;
}
