#pragma once

#include <Quillmar/Api.h>

#include <SDL.h>
#include <SDL_net.h>

#include <memory>

namespace qlm {
struct NetworkState;
}

/// A packet. On the wire it is a 12-byte header of the first five fields, little-endian and in this
/// order, then the payload; both are scrambled, so that they are not plain to see.
///
/// Type 32 is the network layer's own: it goes out with checksum 0, and with the commands 34, 36
/// and 38 it keeps the aux that the caller set. Command 44 of type 32 tells a client that the
/// server logs it out; command 42 tells the clients that one of them has left, with its name as
/// payload.
struct DataNet {
  Uint8 type;
  Uint8 command;
  Uint16 aux;           ///< Drawn from the sender's generator as the packet goes out.
  Uint32 size;          ///< The payload's bytes.
  Uint32 checksum;      ///< Filled in as the packet goes out.
  const char* payload;  ///< `size` bytes; may be null when `size` is 0. Always the caller's.
};

/// The sending side of the engine's TCP network layer: a server with up to 16 clients, or a client
/// of one server. The layer is started, and its server and client threads run, elsewhere.
///
/// All operations but SendDataNet and the destructor may be called from several threads at once, as
/// long as no packet record is handed to two of them at the same time.
class QUILLMAR_API Quillmar_INetwork {
 public:
  Quillmar_INetwork();
  /// Stops the server and client threads: waits up to 550 ms for each to end, then closes its side
  /// and kills it.
  ~Quillmar_INetwork();
  Quillmar_INetwork(const Quillmar_INetwork&) = delete;
  Quillmar_INetwork& operator=(const Quillmar_INetwork&) = delete;

  /// Sends `packet` on `socket` from the client side (`side` 0) or from the server side (1), to a
  /// connected client. Fills in the packet's aux and checksum; the payload is only read. Takes no
  /// lock: see Send.
  /// @return 12 for a packet without payload, else its size; 0 on failure, which is logged.
  int SendDataNet(TCPsocket socket, DataNet* packet, int side);

  /// SendDataNet, one send at a time.
  int Send(TCPsocket socket, DataNet* packet, int side);

  /// Sends `packet` from the server to every connected client but the one at `except`, or to the
  /// one at `only` alone (-1: to all). Failures are logged on the layer's log.
  void SendToClients(DataNet* packet, int except, int only);

  /// Closes the connection of the client at `index`, telling it first when `notify` is set. The
  /// clients after it move down one place, and all that are left are told who has left.
  void LogoutClient(int index, bool notify);

  /// Logs out every client and closes the server's socket.
  void CloseServer();

  /// Closes the client's connection to its server.
  void CloseClient();

  /// Rebuilds the set of the server's sockets that its thread waits on.
  void UpdateSocketSet();

  /// @return The index of the connected client on `socket`, or -1.
  int FindClient(TCPsocket socket) const;

  /// Describes `packet` on the layer's log.
  void LogDataNet(const DataNet* packet);

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::NetworkState> state_;
};

/// Null outside Quillmar_Main::Init and Quit, like every service.
extern QUILLMAR_API Quillmar_INetwork* INetwork;
