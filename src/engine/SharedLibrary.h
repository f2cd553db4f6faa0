#pragma once
// A system library opened when it is first needed instead of at program start. The dynamic loader maps
// and relocates every library the program is linked with, and all those behind them, before main()
// runs; the sound mixer and web libraries bring some forty more (codecs, TLS, Kerberos, LDAP...) that a
// headless run or a start with no request never touches.
#include <initializer_list>
#include <string>
#include <vector>

namespace zoble::engine {

class SharedLibrary {
 public:
  /// `sonames`: the names to try in turn, the one the headers were made for first.
  SharedLibrary(std::initializer_list<const char*> sonames);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  /// Opens the library on the first call and says whether it is open; when it is not on this
  /// machine a warning is logged once and every later call answers false at once.
  bool Open();
  /// The address of `symbol`, or nullptr when the library is not open or has no such symbol.
  void* Find(const char* symbol) const;
  /// Points `fn` at the function named `symbol` (typed from the library's own header); false when it
  /// is not there.
  template <class F>
  bool Bind(F*& fn, const char* symbol) const {
    fn = reinterpret_cast<F*>(Find(symbol));
    return fn != nullptr;
  }

 private:
  std::vector<std::string> names_;
  void* handle_ = nullptr;
  bool tried_ = false;
};

}  // namespace zoble::engine
