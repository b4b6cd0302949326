// kartola-rotator.so: the rotator commands' talk with the daemon, the only
// part of the command line that links Qt Network.
#include <QCoreApplication>
#include <QString>
#include <optional>

#include "cli/RotatorOrder.h"
#include "rotator/RotatorClient.h"

namespace {

// One order from link to answer. The client's own bounds end every wait: a
// daemon that cannot be reached or does not answer is a warning within
// 10 s, and any warning ends the command.
class RotatorOrderRun {
public:
    RotatorOrderRun(const RotatorOrder& order, std::string& answer, std::string& error)
        : order_(order), answer_(answer), error_(error), client_(clock_) {
        QObject::connect(&client_, &RotatorClient::warningChanged, [this](const QString& warning) {
            if (!warning.isEmpty()) finish(1, warning);
        });
        QObject::connect(&client_, &RotatorClient::commandFailed,
                         [this](const QString& message) { finish(1, message); });
        QObject::connect(&client_, &RotatorClient::commandAccepted, [this] { finish(0, {}); });
        QObject::connect(&client_, &RotatorClient::stateChanged,
                         [this](RotatorState state) { onState(state); });
    }

    int run() {
        client_.connectTo(QString::fromStdString(order_.host), order_.port);
        if (!status_) QCoreApplication::exec();
        client_.disconnectFrom();
        return status_.value_or(1);
    }

private:
    void onState(RotatorState state) {
        if (state != RotatorState::Ready || acted_) return;
        acted_ = true;
        switch (order_.action) {
            case RotatorAction::Turn:
                return client_.turnTo(order_.bearingDeg);
            case RotatorAction::Stop:
                return client_.stop();
            case RotatorAction::Heading:
            case RotatorAction::None: {
                const RotatorPosition position = *client_.position();
                answer_ = (QString::number(position.azDeg, 'f', 1) + QLatin1Char('\t') +
                           QString::number(position.elDeg, 'f', 1) + QLatin1Char('\n'))
                              .toStdString();
                return finish(0, {});
            }
        }
    }

    void finish(int status, const QString& message) {
        if (status_) return;
        status_ = status;
        error_ = message.toStdString();
        QCoreApplication::exit(status);
    }

    const RotatorOrder& order_;
    std::string& answer_;
    std::string& error_;
    EventLoopClock clock_;
    RotatorClient client_;
    bool acted_ = false;
    std::optional<int> status_;
};

}  // namespace

extern "C" int KartolaRotatorMain(const RotatorOrder& order, std::string& answer,
                                  std::string& error) {
    int argc = 1;
    char name[] = "kartola";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    return RotatorOrderRun(order, answer, error).run();
}
