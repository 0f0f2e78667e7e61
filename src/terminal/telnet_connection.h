// The telnet protocol between a caller's connection and the program, as a
// bulletin board speaks it: the caller's bytes in, the data bytes (the keys)
// and the protocol's events out; the program's bytes in, the bytes for the
// wire out. Pure: the caller reads and writes the connection.
//
// At the start it offers what a board does: it will echo and suppress
// go-ahead, binary both ways, and asks for the window size (NAWS) and the
// terminal type (TTYPE). A client that refuses an option still works. A
// byte 255 of the program's output goes as IAC IAC; IAC IAC from the caller
// is the byte 255; commands and subnegotiations never become data.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace zyt {

struct WindowSize {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class TelnetConnection {
public:
    // The offers and questions of the start are the first outgoing bytes.
    TelnetConnection();
    ~TelnetConnection();
    TelnetConnection(const TelnetConnection&) = delete;
    TelnetConnection& operator=(const TelnetConnection&) = delete;

    // Bytes from the caller, in pieces cut anywhere: the data among them is
    // appended to `data`; answers the protocol calls for go to the outgoing
    // bytes.
    void receive(std::string_view bytes, std::string& data);
    // The program's output, escaped for the wire, to the outgoing bytes.
    void send(std::string_view bytes);
    // The bytes to write to the caller since the last call.
    std::string takeOutgoing();

    // Whether the caller asked for a break (IAC IP or IAC BRK) since the
    // last call.
    bool takeBreak();
    // The window size the caller reported since the last call, if it did.
    std::optional<WindowSize> takeWindowSize();
    // The latest window size reported (none before the first).
    std::optional<WindowSize> windowSize() const { return windowSize_; }
    // The caller's terminal type, once it said it.
    const std::optional<std::string>& terminalType() const { return terminalType_; }
    // True once the caller answered the questions of the start: it refused
    // the terminal type or told it, and refused NAWS or sent a size.
    bool settled() const { return typeSettled_ && sizeSettled_; }

private:
    // Where each side of an option stands: off, asked for by us and not yet
    // answered, or on.
    enum class Side : unsigned char { off, asked, on };

    static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void handle(const telnet_event_t& event);
    void ask(unsigned char command, unsigned char option);
    void negotiate(int request, unsigned char option);

    telnet_t* telnet_ = nullptr;
    std::string outgoing_;
    std::string* data_ = nullptr;  // where receive() puts data while it runs
    bool breakAsked_ = false;
    std::optional<WindowSize> windowSize_;
    bool sizeChanged_ = false;
    std::optional<std::string> terminalType_;
    bool typeSettled_ = false;
    bool sizeSettled_ = false;
    std::array<Side, 256> ours_{};    // what we do (WILL)
    std::array<Side, 256> theirs_{};  // what the caller does (DO)
};

// The character set a telnet caller gets by its terminal type: raw CP437
// for PC-ANSI types (ANSI, ANSI-BBS, PCANSI, SYNCTERM and any type naming
// CP437, in any case) and for a caller that names none (or an empty
// name); UTF-8 otherwise.
bool terminalTypeWantsCp437(const std::optional<std::string>& terminalType);

}  // namespace zyt
