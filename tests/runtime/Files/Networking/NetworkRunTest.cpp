// A whole run over loopback: the room's object opens a server and a client of its own, the
// connect event makes the client send a framed buffer, and the data event writes what arrived to
// a file of the save area.
#include <string>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Networking/NetworkRunSupport.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"

KV_VARIABLE(net_server);
KV_VARIABLE(net_client);
KV_FUNCTION(network_create_server);
KV_FUNCTION(network_create_socket);
KV_FUNCTION(network_connect);
KV_FUNCTION(network_send_packet);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(buffer_create);
KV_FUNCTION(buffer_write);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_tell);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

// Create: net_server = network_create_server(network_socket_tcp, 0, 4);
// net_client = network_create_socket(network_socket_tcp);
// network_connect(net_client, "127.0.0.1", <the port the system gave the server>);
KV_OBJECT_EVENT(obj_net_run, Create, 0) {
  ksl.self[v_net_server] = ksl.Call(f_network_create_server, 0, 0, 4);
  const int32_t server = int32_t(::ksl::Value(ksl.self[v_net_server]).Real());
  const int32_t port = server >= 0 ? g_SocketTable[server].server->listener->port : 0;
  ksl.self[v_net_client] = ksl.Call(f_network_create_socket, 0);
  ksl.Call(f_network_connect, ksl.self[v_net_client], "127.0.0.1", port);
}

// Async Networking: a connected client sends "framed hello"; the data that arrives is written.
KV_OBJECT_EVENT(obj_net_run, Other, 68) {
  const ::ksl::Value load = g_AsyncLoad;
  const double type = ksl.Call(f_ds_map_find_value, load, "type").Real();
  if (type == 1) {
    ::ksl::Value b = ksl.Call(f_buffer_create, 64, 1, 1);
    ksl.Call(f_buffer_write, b, 11, "framed hello");
    ksl.Call(f_network_send_packet, ksl.self[v_net_client], b, ksl.Call(f_buffer_tell, b));
    ksl.Call(f_buffer_delete, b);
  } else if (type == 3) {
    ::ksl::Value text = ksl.Call(f_buffer_read, ksl.Call(f_ds_map_find_value, load, "buffer"), 11);
    ::ksl::Value file = ksl.Call(f_file_text_open_write, "net_received.txt");
    ksl.Call(f_file_text_write_string, file, text);
    ksl.Call(f_file_text_write_string, file, " ");
    ksl.Call(f_file_text_write_string, file,
             ksl.Call(f_string, ksl.Call(f_ds_map_find_value, load, "size")));
    ksl.Call(f_file_text_close, file);
  }
}

namespace {

using network_run::ReadAll;

TEST(NetworkRunTest, TheRoomConnectsToItsOwnServerAndWritesWhatArrived) {
  const std::filesystem::path dir = network_run::RunFolder("kv_network_run");
  std::string logText;
  ASSERT_NO_FATAL_FAILURE(network_run::RunRoom(dir, "netrun", "obj_net_run", true, &logText));
  // buffer_string writes the text and its zero byte: 13 bytes.
  EXPECT_EQ(ReadAll(dir / "home" / "netrun" / "net_received.txt"), "framed hello 13") << logText;
  EXPECT_NE(logText.find("WRI : "), std::string::npos);
  EXPECT_NE(logText.find("Socket(1): Handshake completed."), std::string::npos);
  EXPECT_NE(logText.find("Shutdown: closeSockets"), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
