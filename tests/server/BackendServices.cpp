#include "BackendServices.h"

#include <libpq-fe.h>
#include <hiredis/hiredis.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <vector>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glob.h>
#include <pwd.h>
#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace servertest {

namespace {

// Kept outside the object because a failed start destroys the BackendServices, and the reason must
// still be readable through lastError() afterwards.
std::string error_;

// Binding with port 0 lets the kernel choose an unused port, and getsockname() reads back which
// one it chose. The socket is closed before returning because the server started with this number
// has to bind it itself.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// PostgreSQL's programs: the newest installed version's folder.
std::string postgresBin() {
    // glob() returns its matches sorted as text, so the last one is taken. Cutting "/postgres" off
    // "/usr/lib/postgresql/16/bin/postgres" leaves "/usr/lib/postgresql/16/bin", where initdb is
    // looked for too. With no match the result stays empty, which startPostgres() reports as not
    // installed.
    glob_t found{};
    std::string bin;
    if (glob("/usr/lib/postgresql/*/bin/postgres", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
        bin = found.gl_pathv[found.gl_pathc - 1];
        bin = bin.substr(0, bin.size() - std::strlen("/postgres"));
    }
    globfree(&found);
    return bin;
}

// Runs the program (as `user` when we are root) with its output to `log`; the child's pid.
pid_t spawn(const std::vector<std::string>& argv, const passwd* user, const std::string& log) {
    // Read before the fork so that the child can later tell whether its parent is still the same
    // process.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Opened before the change of user, while the process may still create files in the test's
    // folder. Appending lets initdb and the database server share one log without the second
    // erasing the first.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    const int none = open("/dev/null", O_RDONLY);
    if (none >= 0) dup2(none, STDIN_FILENO);
    // Its own process group, so a stray child never outlives the test with us.
    setpgid(0, 0);
    // The group goes first: once setuid() has given up root, setgid() would be refused. A failure
    // ends the child with _exit(), which skips the exit handlers inherited from the test process.
    if (user != nullptr && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(126);
    // And it ends when the test process ends, however that ends (a crash skips atexit). Set
    // after the change of user, which clears it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between fork() and prctl(), no death signal will come any more. The child
    // then has a different parent, and leaves instead of running on alone.
    if (getppid() != parent) _exit(0);
    // execv() wants a null-terminated array of pointers and does not search PATH, so the first
    // word must be a full path. It returns only on failure, and the child then exits with 127.
    std::vector<char*> args;
    for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

// Blocks until the child ends; `status` is meaningful only when this returns true.
bool waitFor(pid_t pid, int& status) {
    return waitpid(pid, &status, 0) == pid;
}

// Asks politely first: 250 polls 20 ms apart give the child about five seconds before SIGKILL. The
// child is reaped on either path and `pid` becomes -1, so a second call does nothing. The guard at
// the top matters because kill() with -1 would signal every process we may signal.
void stop(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    for (int i = 0; i < 250; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Only the sleeps count towards the limit, not the time spent in `ready`. With 15000 there are 300
// tries 50 ms apart, then one last try after the final sleep.
bool untilTrue(const std::function<bool()>& ready, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

// The user is the superuser that initdb creates with "-U", and "--auth=trust" is why the address
// carries no password.
std::string adminUrl(int port, const std::string& database) {
    return "postgresql://stackfall@127.0.0.1:" + std::to_string(port) + "/" + database;
}

std::unique_ptr<BackendServices> instance;
// Set on the first attempt, whatever its outcome, so after a failed start later calls return null
// at once instead of waiting for the timeouts again.
bool tried = false;

} // namespace

bool testingSharedBackends() {
    const char* backend = std::getenv("GAME_SERVER_TEST_BACKEND");
    return backend != nullptr && std::string(backend) == "postgres";
}

const std::string& BackendServices::lastError() { return error_; }

BackendServices* BackendServices::shared() {
    if (tried) return instance.get();
    tried = true;
    std::unique_ptr<BackendServices> services(new BackendServices());
    services->dir_ = std::make_unique<testsupport::TempDir>("backends-");
    // The database server runs as another user under root: it must be able to reach its folder.
    chmod(services->dir_->path().c_str(), 0755);
    // On failure `services` goes out of scope here, and its destructor stops whichever program had
    // already started.
    if (!services->startPostgres(error_) || !services->startRedis(error_)) return nullptr;
    instance = std::move(services);
    // Stopped when the test process ends, however the tests went.
    std::atexit([] { instance.reset(); });
    return instance.get();
}

BackendServices::~BackendServices() {
    stop(postgres_, SIGINT); // fast shutdown
    stopRedis();
    stopNginx();
}

bool BackendServices::startPostgres(std::string& error) {
    const std::string bin = postgresBin();
    if (bin.empty()) {
        error = "PostgreSQL is not installed (scripts/setup installs it)";
        return false;
    }
    const passwd* user = getuid() == 0 ? getpwnam("postgres") : nullptr;
    if (getuid() == 0 && user == nullptr) {
        error = "running as root and there is no postgres user to run the database server as";
        return false;
    }
    const std::string data = dir_->file("pgdata");
    const std::string sockets = dir_->file("pgsocket");
    mkdir(data.c_str(), 0700);
    mkdir(sockets.c_str(), 0755);
    if (user != nullptr) {
        if (chown(data.c_str(), user->pw_uid, user->pw_gid) != 0 ||
            chown(sockets.c_str(), user->pw_uid, user->pw_gid) != 0) {
            error = std::string("cannot give the database folder to postgres: ") + std::strerror(errno);
            return false;
        }
    }
    const std::string log = dir_->file("postgres.log");
    int status = 0;
    const pid_t init = spawn({bin + "/initdb", "-D", data, "-U", "stackfall", "--auth=trust", "-E", "UTF8",
                              "--no-sync", "--no-instructions"},
                             user, log);
    if (!waitFor(init, status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "initdb failed (see " + log + ")";
        return false;
    }
    postgresPort_ = freePort();
    postgresArgs_ = {bin + "/postgres", "-D", data, "-p", std::to_string(postgresPort_), "-k", sockets, "-c",
                     "listen_addresses=127.0.0.1", "-c", "max_connections=500"};
    postgresUser_ = user;
    postgresLog_ = log;
    return runPostgres(error);
}

bool BackendServices::runPostgres(std::string& error) {
    postgres_ = spawn(postgresArgs_, postgresUser_, postgresLog_);
    const std::string url = adminUrl(postgresPort_, "postgres");
    const bool up = untilTrue([&] { return PQping(url.c_str()) == PQPING_OK; }, 15000);
    if (!up) error = "PostgreSQL did not start (see " + postgresLog_ + ")";
    return up;
}

void BackendServices::stopPostgres() {
    // Fast shutdown: every connection is cut. Waited for whole (on a busy machine it can take
    // longer than stop() waits before SIGKILL, and a killed postmaster leaves its lock behind).
    if (postgres_ > 0) {
        kill(postgres_, SIGINT);
        waitpid(postgres_, nullptr, 0);
        postgres_ = -1;
    }
}

bool BackendServices::startPostgresAgain() {
    if (postgres_ > 0) return true;
    std::string error;
    return runPostgres(error);
}

bool BackendServices::restartPostgres() {
    stopPostgres();
    return startPostgresAgain();
}

bool BackendServices::stopRedisKeepingData() {
    // Saved to its folder on the way down, so the next start reads it back.
    const timeval timeout{2, 0};
    redisContext* context = redisConnectWithTimeout("127.0.0.1", redisPort_, timeout);
    if (context == nullptr || context->err != 0) {
        if (context != nullptr) redisFree(context);
        return false;
    }
    freeReplyObject(redisCommand(context, "SHUTDOWN SAVE"));
    redisFree(context);
    int status = 0;
    const bool ended = redis_ > 0 && waitFor(redis_, status);
    redis_ = -1;
    return ended;
}

bool BackendServices::startRedisAgain() {
    std::string error;
    return startRedis(error);
}

bool BackendServices::startRedis(std::string& error) {
    if (redisPort_ == 0) redisPort_ = freePort();
    const std::string folder = dir_->file("redis");
    mkdir(folder.c_str(), 0700);
    // No snapshots, no append file: a test's Redis holds nothing worth keeping.
    redis_ = spawn({"/usr/bin/redis-server", "--port", std::to_string(redisPort_), "--bind", "127.0.0.1", "--dir",
                    folder, "--save", "", "--appendonly", "no", "--daemonize", "no"},
                   nullptr, dir_->file("redis.log"));
    const bool up = untilTrue(
        [&] {
            const timeval timeout{0, 200000};
            // Up once it answers PING: while it reads back saved data it answers LOADING.
            redisContext* context = redisConnectWithTimeout("127.0.0.1", redisPort_, timeout);
            bool ok = context != nullptr && context->err == 0;
            if (ok) {
                auto* pong = static_cast<redisReply*>(redisCommand(context, "PING"));
                ok = pong != nullptr && pong->type == REDIS_REPLY_STATUS && std::strcmp(pong->str, "PONG") == 0;
                if (pong != nullptr) freeReplyObject(pong);
            }
            if (context != nullptr) redisFree(context);
            return ok;
        },
        10000);
    if (!up) error = "Redis did not start (see " + dir_->file("redis.log") + ")";
    return up;
}

void BackendServices::stopRedis() { stop(redis_, SIGTERM); }

int BackendServices::startNginx(const std::vector<int>& upstreamPorts, const std::string& proxyAddress, int workers) {
    stopNginx();
    std::ifstream deployed(STACKFALL_DEPLOY_DIR "/nginx/stackfall.conf");
    if (!deployed) return -1;
    const int port = freePort();
    // The deployed site as it is, with this test's listening port and server processes.
    std::string site;
    bool upstreamsWritten = false;
    for (std::string line; std::getline(deployed, line);) {
        if (line.find("server 127.0.0.1:") != std::string::npos) {
            if (upstreamsWritten) continue;
            upstreamsWritten = true;
            for (int upstream : upstreamPorts)
                site += "    server 127.0.0.1:" + std::to_string(upstream) + " max_fails=0;\n";
            continue;
        }
        if (line.find("listen 8080;") != std::string::npos) line = "    listen 127.0.0.1:" + std::to_string(port) + ";";
        site += line + "\n";
    }
    const std::string folder = dir_->file("nginx");
    mkdir(folder.c_str(), 0700);
    std::string config = getuid() == 0 ? "user root;\n" : "";
    config += "daemon off;\nworker_processes " + std::to_string(workers) + ";\npid " + folder + "/nginx.pid;\nerror_log " + folder +
              "/error.log warn;\nevents { worker_connections 4096; }\nhttp {\n  access_log off;\n";
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        config += std::string("  ") + temp + "_temp_path " + folder + "/" + temp + ";\n";
    config += "  proxy_bind " + proxyAddress + ";\n" + site + "}\n";
    std::ofstream(folder + "/nginx.conf") << config;
    nginx_ = spawn({"/usr/sbin/nginx", "-p", folder, "-c", folder + "/nginx.conf"}, nullptr, folder + "/output.log");
    const bool up = untilTrue(
        [&] {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<unsigned short>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            return connected;
        },
        10000);
    if (!up) {
        error_ = "nginx did not start (see " + folder + "/error.log)";
        stopNginx();
        return -1;
    }
    return port;
}

void BackendServices::stopNginx() { stop(nginx_, SIGQUIT); }

bool BackendServices::restartRedisEmpty() {
    stopRedis();
    // What an earlier stop saved would be read back: empty means without it.
    std::remove(dir_->file("redis/dump.rdb").c_str());
    std::string error;
    return startRedis(error);
}

// CREATE DATABASE needs a connection to a database that already exists, so this goes through
// "postgres". The names run t1, t2 and so on, unique within this process's own server.
std::string BackendServices::freshDatabase() {
    const std::string name = "t" + std::to_string(++databases_);
    PGconn* admin = PQconnectdb(adminUrl(postgresPort_, "postgres").c_str());
    PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    PQclear(made);
    PQfinish(admin);
    return adminUrl(postgresPort_, name);
}

// Tests share one Redis and differ only in the prefix: the first call ends in "/t1:", the second
// in "/t2:".
std::string BackendServices::freshRanks() {
    return "redis://127.0.0.1:" + std::to_string(redisPort_) + "/t" + std::to_string(++prefixes_) + ":";
}

} // namespace servertest
