// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Root reads and writes through permissions (the capabilities DAC_OVERRIDE
// and DAC_READ_SEARCH), so a file without read permission means nothing to
// a test run as root, as CI's are. Without those two capabilities, in its
// permitted set too (access(2) looks there), root is held to a file's
// permission bits like its owner, wherever the build is: the tests of a
// denied permission run that way, in a child of theirs or in a program they
// start. For anyone else nothing changes.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace traject::test {

// Runs verifie, held to the permission bits, and returns what it returns
// (empty when all is well). For root it runs in a child process, which
// drops the two capabilities for good.
inline std::string AvecDroitsStricts(const std::function<std::string()>& verifie) {
  if (::geteuid() != 0) return verifie();
  int tube[2];
  if (::pipe(tube) != 0) return "pipe() a échoué";
  const pid_t enfant = ::fork();
  if (enfant < 0) return "fork() a échoué";
  if (enfant == 0) {
    ::close(tube[0]);
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct d[2];
    std::string r;
    if (::syscall(SYS_capget, &h, d) != 0) {
      r = "capget() a échoué";
    } else {
      constexpr __u32 masque = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
      d[0].effective &= ~masque;
      d[0].permitted &= ~masque;
      d[0].inheritable &= ~masque;
      r = ::syscall(SYS_capset, &h, d) != 0 ? "capset() a échoué" : verifie();
    }
    for (std::size_t ecrit = 0; ecrit < r.size();) {
      const ssize_t n = ::write(tube[1], r.data() + ecrit, r.size() - ecrit);
      if (n <= 0) break;
      ecrit += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(tube[1]);
  std::string r;
  char tampon[512];
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
    r.append(tampon, static_cast<std::size_t>(n));
  ::close(tube[0]);
  int etat = 0;
  if (::waitpid(enfant, &etat, 0) != enfant || !WIFEXITED(etat) || WEXITSTATUS(etat) != 0)
    return "le processus de vérification a échoué (" + std::to_string(etat) + ")";
  return r;
}

// While it lives, the calling thread is held to the permission bits: root's
// two capabilities leave its effective set (capabilities are per thread),
// and come back when it ends. For a test whose work must stay in its own
// thread, as the window's; the loader decides on open(), which looks at the
// effective set.
class TDroitsStrictsDuFil {
 public:
  TDroitsStrictsDuFil() {
    if (::geteuid() != 0 || ::syscall(SYS_capget, &Tete_, Avant_) != 0) return;
    __user_cap_data_struct d[2] = {Avant_[0], Avant_[1]};
    d[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    Actif_ = ::syscall(SYS_capset, &Tete_, d) == 0;
  }
  ~TDroitsStrictsDuFil() {
    if (Actif_) ::syscall(SYS_capset, &Tete_, Avant_);
  }
  TDroitsStrictsDuFil(const TDroitsStrictsDuFil&) = delete;
  TDroitsStrictsDuFil& operator=(const TDroitsStrictsDuFil&) = delete;
  // Whether the thread is held to the bits (always, for anyone but root).
  bool Tenu() const { return Actif_ || ::geteuid() != 0; }

 private:
  __user_cap_header_struct Tete_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Avant_[2] = {};
  bool Actif_ = false;
};

// The program and arguments that run programme held to the permission
// bits: through setpriv (util-linux) for root, which takes the two
// capabilities out of the bounding set so that exec cannot give them back.
inline std::pair<std::string, std::vector<std::string>> AvecDroitsStricts(const std::string& programme,
                                                                          std::vector<std::string> args) {
  if (::geteuid() != 0) return {programme, std::move(args)};
  std::vector<std::string> r = {"--inh-caps=-dac_override,-dac_read_search",
                                "--bounding-set=-dac_override,-dac_read_search", "--", programme};
  r.insert(r.end(), args.begin(), args.end());
  return {"setpriv", std::move(r)};
}

}  // namespace traject::test
