// A whole run over loopback with WebSocket sockets: the room's object opens a WebSocket server and
// a "ws" client to it; the connect event makes the client send a text message, the server's data
// event echoes it, and the client's data event writes what came back to a file of the save area.
#include <string>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Networking/NetworkRunSupport.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"

KV_VARIABLE(ws_server);
KV_VARIABLE(ws_client);
KV_FUNCTION(network_create_server);
KV_FUNCTION(network_create_socket);
KV_FUNCTION(network_connect);
KV_FUNCTION(network_send_raw);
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

// Create: ws_server = network_create_server(network_socket_ws, 0, 4);
// ws_client = network_create_socket(network_socket_ws);
// network_connect(ws_client, "ws://127.0.0.1:<the server's port>/echo", 0);
KV_OBJECT_EVENT(obj_ws_run, Create, 0) {
  ksl.self[v_ws_server] = ksl.Call(f_network_create_server, 6, 0, 4);
  const int32_t server = int32_t(::ksl::Value(ksl.self[v_ws_server]).Real());
  const int32_t port = server >= 0 ? g_SocketTable[server].server->listener->port : 0;
  ksl.self[v_ws_client] = ksl.Call(f_network_create_socket, 6);
  const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/echo";
  ksl.Call(f_network_connect, ksl.self[v_ws_client], url.c_str(), 0);
}

// Async Networking: once the server has its client, the client sends "round trip" as text; the
// server echoes every message; what reaches the client is written with its kind and size.
KV_OBJECT_EVENT(obj_ws_run, Other, 68) {
  const ::ksl::Value load = g_AsyncLoad;
  const double type = ksl.Call(f_ds_map_find_value, load, "type").Real();
  if (type == 1) {
    ::ksl::Value b = ksl.Call(f_buffer_create, 64, 1, 1);
    ksl.Call(f_buffer_write, b, 11, "round trip");
    ksl.Call(f_network_send_raw, ksl.self[v_ws_client], b, ksl.Call(f_buffer_tell, b), 2);
    ksl.Call(f_buffer_delete, b);
  } else if (type == 3) {
    const ::ksl::Value id = ksl.Call(f_ds_map_find_value, load, "id");
    const ::ksl::Value buffer = ksl.Call(f_ds_map_find_value, load, "buffer");
    if (id.Real() != ::ksl::Value(ksl.self[v_ws_client]).Real()) {
      ksl.Call(f_network_send_raw, id, buffer, ksl.Call(f_ds_map_find_value, load, "size"), 2);
      return;
    }
    ::ksl::Value text = ksl.Call(f_buffer_read, buffer, 11);
    ::ksl::Value file = ksl.Call(f_file_text_open_write, "ws_received.txt");
    ksl.Call(f_file_text_write_string, file, text);
    ksl.Call(f_file_text_write_string, file, " ");
    ksl.Call(f_file_text_write_string, file,
             ksl.Call(f_string, ksl.Call(f_ds_map_find_value, load, "message_type")));
    ksl.Call(f_file_text_write_string, file, " ");
    ksl.Call(f_file_text_write_string, file,
             ksl.Call(f_string, ksl.Call(f_ds_map_find_value, load, "size")));
    ksl.Call(f_file_text_close, file);
  }
}

namespace {

using network_run::ReadAll;

TEST(WebSocketRunTest, TheRoomsWebSocketClientGetsItsTextEchoedByItsOwnServer) {
  const std::filesystem::path dir = network_run::RunFolder("kv_ws_run");
  std::string logText;
  ASSERT_NO_FATAL_FAILURE(network_run::RunRoom(dir, "wsrun", "obj_ws_run", false, &logText));
  // buffer_string writes the text and its zero byte: 11 bytes, a text message (2).
  EXPECT_EQ(ReadAll(dir / "home" / "wsrun" / "ws_received.txt"), "round trip 2 11") << logText;
  EXPECT_NE(logText.find("WebSocket handshake completed, switching to WS protocol."),
            std::string::npos);
  EXPECT_NE(logText.find("Socket(1): Handshake completed."), std::string::npos);
  EXPECT_NE(logText.find("Shutdown: closeSockets"), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
