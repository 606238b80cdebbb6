// The remote debugger's link: the listening server (started only by "-debugserver <port>", on
// loopback), the service that runs once per tick, the packet dispatch and the "Debugger Thread"
// that keeps the link served while a modal dialog blocks the main loop.
#pragma once
#include <cstdint>

class IBuffer;
class kvSocket;

// Creates the debugger server on 127.0.0.1:port and installs the debugger's hooks; false, with a
// message, when the data file forbids debugging or the port cannot be bound.
bool Debug_StartServer(int32_t port);
// Closes the server (shutdown).
void Debug_StopServer();
bool Debug_IsConnected();
// The service: polls the server with the breakpoints disarmed, samples the frame rate, picks
// the instance under the mouse while paused; nothing while no server exists.
void Debug_NetworkTick();
// Bracket a modal dialog while a debugger is connected.
void Debug_StartThread();
void Debug_StopThread();
// One debugger packet (the server checked its magic and protocol word).
void Debug_ProcessPacket(kvSocket* connection, const uint8_t* bytes, int32_t size);
// Command 21: the ".kvdebug" file beside the data file, whole, or a uint32 0 without one; the
// reply has no command word.
void Debug_SendKVDebug(kvSocket* connection, IBuffer* reply);
// The instance under the mouse, once per press of the left button.
void Debug_PickInstanceUnderMouse();
// The start-up step: starts the server when the command line asked for one.
void Debug_StartUpRemoteInterface();
