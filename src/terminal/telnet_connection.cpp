#include "terminal/telnet_connection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <new>
#include <utility>

#include <libtelnet.h>

namespace zyt {

namespace {

// The options this side takes part in, and which side of each it turns on
// at the start: we will echo, suppress go-ahead and send binary; the
// caller is asked to send binary, its window size and its terminal type.
// Every other option is refused.
struct OptionUse {
    unsigned char option;
    bool ours;    // we may do it (WILL), asked at the start
    bool theirs;  // the caller may do it (DO), asked at the start
};
constexpr std::array<OptionUse, 5> optionUses = {{
    {TELNET_TELOPT_ECHO, true, false},
    {TELNET_TELOPT_SGA, true, false},
    {TELNET_TELOPT_BINARY, true, true},
    {TELNET_TELOPT_NAWS, false, true},
    {TELNET_TELOPT_TTYPE, false, true},
}};

const OptionUse* useOf(unsigned char option) {
    for (const OptionUse& use : optionUses)
        if (use.option == option) return &use;
    return nullptr;
}

// Terminal types of PC-ANSI clients, which draw the CP437 glyphs from
// single bytes; compared in lower case.
constexpr std::array<std::string_view, 5> pcAnsiTypes = {"ansi", "ansi-bbs", "pcansi", "pc-ansi",
                                                         "syncterm"};
// A type with one of these in its name says its character set outright.
constexpr std::array<std::string_view, 2> cp437Names = {"cp437", "ibm437"};

}  // namespace

TelnetConnection::TelnetConnection() {
    // libtelnet's own negotiation does not report a refusal of what we
    // asked for, which the start waits for: the negotiation is done here
    // (the library then passes every request through).
    static constexpr telnet_telopt_t none[] = {{-1, 0, 0}};
    telnet_ = telnet_init(none, &TelnetConnection::onEvent, TELNET_FLAG_PROXY, this);
    if (!telnet_) throw std::bad_alloc();
    for (const OptionUse& use : optionUses)
        if (use.ours) ask(TELNET_WILL, use.option);
    for (const OptionUse& use : optionUses)
        if (use.theirs) ask(TELNET_DO, use.option);
}

void TelnetConnection::ask(unsigned char command, unsigned char option) {
    (command == TELNET_WILL ? ours_ : theirs_)[option] = Side::asked;
    telnet_negotiate(telnet_, command, option);
}

// A request from the caller, answered so that no two sides ever argue in a
// loop: a side that changes is confirmed once, an answer to our own
// question is not answered again.
void TelnetConnection::negotiate(int request, unsigned char option) {
    const bool theirSide = request == TELNET_EV_WILL || request == TELNET_EV_WONT;
    const bool on = request == TELNET_EV_WILL || request == TELNET_EV_DO;
    Side& side = (theirSide ? theirs_ : ours_)[option];
    const OptionUse* use = useOf(option);
    const bool allowed = use && (theirSide ? use->theirs : use->ours);
    const unsigned char yes = theirSide ? TELNET_DO : TELNET_WILL;
    const unsigned char no = theirSide ? TELNET_DONT : TELNET_WONT;
    const Side before = side;
    if (on && !allowed) {
        telnet_negotiate(telnet_, no, option);
        return;
    }
    side = on ? Side::on : Side::off;
    if (before == Side::asked) {
        // The answer to our question.
    } else if (before == Side::on && !on) {
        telnet_negotiate(telnet_, no, option);
    } else if (before == Side::off && on) {
        telnet_negotiate(telnet_, yes, option);
    }
    if (!theirSide) return;
    if (option == TELNET_TELOPT_TTYPE) {
        if (on && before != Side::on) telnet_ttype_send(telnet_);
        if (!on) typeSettled_ = true;
    }
    if (option == TELNET_TELOPT_NAWS && !on) sizeSettled_ = true;
}

TelnetConnection::~TelnetConnection() { telnet_free(telnet_); }

void TelnetConnection::receive(std::string_view bytes, std::string& data) {
    data_ = &data;
    telnet_recv(telnet_, bytes.data(), bytes.size());
    data_ = nullptr;
}

void TelnetConnection::send(std::string_view bytes) {
    telnet_send(telnet_, bytes.data(), bytes.size());
}

std::string TelnetConnection::takeOutgoing() { return std::exchange(outgoing_, {}); }

bool TelnetConnection::takeBreak() { return std::exchange(breakAsked_, false); }

std::optional<WindowSize> TelnetConnection::takeWindowSize() {
    if (!std::exchange(sizeChanged_, false)) return std::nullopt;
    return windowSize_;
}

void TelnetConnection::onEvent(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetConnection*>(self)->handle(*event);
}

void TelnetConnection::handle(const telnet_event_t& event) {
    switch (event.type) {
    case TELNET_EV_DATA:
        if (data_) data_->append(event.data.buffer, event.data.size);
        break;
    case TELNET_EV_SEND: outgoing_.append(event.data.buffer, event.data.size); break;
    case TELNET_EV_IAC:
        if (event.iac.cmd == TELNET_IP || event.iac.cmd == TELNET_BREAK) breakAsked_ = true;
        break;
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
    case TELNET_EV_DO:
    case TELNET_EV_DONT: negotiate(event.type, event.neg.telopt); break;
    case TELNET_EV_TTYPE:
        if (event.ttype.cmd == TELNET_TTYPE_IS && !terminalType_) {
            terminalType_ = event.ttype.name ? event.ttype.name : "";
            typeSettled_ = true;
        }
        break;
    case TELNET_EV_SUBNEGOTIATION:
        if (event.sub.telopt == TELNET_TELOPT_NAWS && event.sub.size == 4) {
            auto byte = [&](std::size_t i) {
                return static_cast<unsigned char>(event.sub.buffer[i]);
            };
            WindowSize size{byte(0) << 8 | byte(1), byte(2) << 8 | byte(3)};
            // A client that cannot tell says 0.
            if (size.columns > 0 && size.rows > 0) {
                sizeChanged_ = sizeChanged_ || size != windowSize_;
                windowSize_ = size;
            }
            sizeSettled_ = true;
        }
        break;
    default:  // the other options' events, warnings about bad sequences: nothing to do
        break;
    }
}

bool terminalTypeWantsCp437(const std::optional<std::string>& terminalType) {
    if (!terminalType || terminalType->empty()) return true;
    std::string type = *terminalType;
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(pcAnsiTypes.begin(), pcAnsiTypes.end(), type) != pcAnsiTypes.end()) return true;
    return std::any_of(cp437Names.begin(), cp437Names.end(),
                       [&](std::string_view name) { return type.find(name) != std::string::npos; });
}

}  // namespace zyt
