// Writes the bytecode fuzzer's seed corpus: code of the assembler's and the interpreter's tests,
// assembled and linked to the ids the fuzz target registers, one file of words each.
//   fuzz_bytecode_seeds <corpus folder>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/bytecode/Assembler.h"

namespace {

// Each string is one listing, assembled separately. The first counts 3 down to 0 through a
// backward branch, so the fuzz target checks it without running it. In the try_hook listing the
// pushed 32 is a byte offset: four one-word instructions take 0 to 15, the two-word call 16 to 23,
// popz.v 24 and the branch 28, which puts the handler at 32. Adding or removing an instruction
// before it means changing that number.
constexpr const char* kSeeds[] = {
    "push.i.e 3\nloop:\npush.i.e 1\nsub.i.i\ndup.i imm=0\nbt loop\npopz.i\nexit.v",
    "push.v global.c\nconv.v.b\nbf other\npush.i.e 1\nb done\nother:\npush.i.e 2\ndone:\nconv.i.v\nret.v",
    "push.i.e 0\npushenv end\nbody:\npush.i.e 7\npop.v.i self.hp\nend:\npopenv body\nexit.v",
    "push.v global.s\npush.i.e -9\npushenv end\nbody:\n.word 0xBBF00000\nb out\nend:\npopenv body\nout:\nexit.v",
    "push.v global.a\npush.v global.b\ndup.v imm=-30719\nadd.v.v\nret.v",
    "push.v global.a\npush.v global.b\npop.e.v 4\npopz.v\npopz.v\nexit.v",
    "push.v global.a\npush.i.e 2\npush.v global.b\npush.v global.c\npop.v.v stacktop.x\npop.v.i self.n\nret.v",
    "push.i.e -1\nconv.i.v\npush.i.e 32\nconv.i.v\ncall.i try_hook imm=2\npopz.v\nb after\npopz.v\nafter:\nexit.v",
    "push.i.e 5\nconv.i.v\ncall.i throw imm=1\npopz.v\nexit.v",
    "push.s \"x\"\npush.s \"y\"\nadd.s.s\nconv.s.v\ncall.i print imm=1\npopz.v\nexit.v",
    "push.d 2.5\npush.i.e 3\nmul.i.d\nconv.d.v\npush.l 9\nconv.l.v\nset.v.v mode=3\nconv.b.v\nret.v",
    "push.v global.a\npush.i.e 0\npushac\npush.v global.b\npush.i.e 1\npopaf\nexit.v",
    "push.v global.a\npush.i.e 0\npushaf\n.word 0xFFFFFFF6\npopz.i\nret.v",
    "push.l.v local.n1\npush.i.e 4\nshl.i.v\npop.v.v local.n2\npush.g.v global.x\nneg.v.v\nret.v",
    "push.d 1\npush.d 2\nsub.d.d\nconv.d.i\npush.i.e 7\nrem.i.i\nconv.i.v\nret.v",
    "push.v self.x\npush.v other.y\nxor.v.v\nnot.v.v\nret.v",
    "push.i.e 1\npush.i.e 2\nand.i.i\npush.i.e 3\nor.i.i\npush.i.e 1\nshr.i.i\nconv.i.v\nret.e",
    ".word 0xF6000003\n.word 0\n.word 0\n.word 0xC0000000\n.word 0\n.word 0\n.word 0x9E000000\n.word 0x9D000000",
    "push.v global.a\ndup.v imm=1\npopz.v\npopz.v\npopz.v\nexit.v",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_bytecode_seeds <corpus folder>\n");
    return 2;
  }
  // These ids must stay equal to the order in which FuzzIntrinsics_Register registers the
  // functions, since a linked seed holds only the number.
  const std::map<std::string, int32_t> functions = {{"try_hook", 0}, {"try_unhook", 1}, {"throw", 2},
                                                    {"finish_catch", 3}, {"finish_finally", 4}, {"print", 5}};
  int32_t n = 0;
  for (const char* text : kSeeds) {
    bytecode::Module module = bytecode::Assemble(text);
    if (!module.ok()) {
      std::fprintf(stderr, "seed %d: %s\n", n, module.error.c_str());
      return 1;
    }
    // Slots start afresh for each listing, so a seed does not depend on those before it.
    int32_t nextSlot = 0;
    std::map<std::string, int32_t> slots;
    // The counter advances on every call, even for a name already in the map, which keeps its
    // first slot. Asked for a, b, a, c, this gives 0, 1, 0, 3. Numbers wrap after 3, so different
    // names can share a slot. An unlisted function name falls back to 5, print.
    bytecode::Link(
        &module, [&](const std::string& name) { return slots.emplace(name, nextSlot++ % 4).first->second; },
        [&](const std::string& name) { return functions.count(name) ? functions.at(name) : 5; });
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++) + ".bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(module.words.data()), std::streamsize(module.words.size() * 4));
  }
  return 0;
}
