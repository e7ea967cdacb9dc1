// Key sequences the fuzzer found, kept as regression cases, and the fuzzing host's own
// checks shown to catch what they are for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "jotter/engine/editor.h"
#include "jotter/engine/installation_area.h"
#include "jotter/engine/text_position.h"
#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/key_generator.h"

namespace {

using fuzz::Episode;
using fuzz::ParseKeys;

// Each case runs in a scratch folder of its own, where the host keeps its files.
class FuzzRegression : public ::testing::Test {
 protected:
  // Runs before each test and moves the whole process into a new, empty folder. RunEpisode deletes
  // the regular files of the current directory before it starts, so an episode run before this
  // change of directory would empty whatever folder the tests were started in. home_ is stored
  // first, so that TearDown knows the way back even when the making of the folder fails below.
  void SetUp() override {
    home_ = std::filesystem::current_path();
    // The name has to be a writable array and not a pointer to a literal, because mkdtemp writes
    // the real name over the six X's in place. The X's must stay the last characters of the name,
    // or mkdtemp refuses it.
    char pattern[] = "/tmp/qv_fuzz_case_XXXXXX";
    // A fatal assertion leaves SetUp at once, and gtest then skips the test body. No episode can
    // therefore run while the process is still in its starting folder.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Taken only after mkdtemp has filled in the array; before that it would be the name with the
    // X's. The path is absolute, so it still names the folder once the process has gone back to
    // home_.
    dir_ = pattern;
    // The current directory belongs to the whole process, not to this test object. The host writes
    // its notes file and the block files by names relative to it, so two of these tests must not
    // run at once on threads of one process; separate processes are fine, as each gets its own
    // folder name.
    std::filesystem::current_path(dir_);
  }
  // Runs after each test, also after one whose assertions failed, so neither the folder nor the
  // changed directory is passed on to the next test.
  void TearDown() override {
    // The step out must come before the removal. With its current directory deleted the process
    // would have no valid one, and the current_path() call in the next SetUp would throw.
    std::filesystem::current_path(home_);
    // Removes the folder with all it holds: the notes file and any block file the typed keys made.
    // A failing case leaves no files to look at, so what is needed to understand it has to be in
    // the fault's detail text.
    std::filesystem::remove_all(dir_);
  }
  // The first fault of the episode, as "check: detail", or "" when it is sound.
  std::string Run(Episode episode, const fuzz::CheckOptions& options = {}) {
    // RunEpisode wants a place for its counters, but no regression case looks at them, so they are
    // dropped on return. A test that wants to know how many rescue keys the host added has to call
    // RunEpisode itself.
    fuzz::RunStats stats;
    // The episode is Run's own copy, because RunEpisode takes it by non-const reference while the
    // test parameters are const. No CallMaker is passed, so just the calls listed in the episode
    // run and none are appended. The same episode can be given to Run again and starts from the
    // same state.
    const fuzz::Fault fault = fuzz::RunEpisode(episode, options, stats);
    // A fault counts as present when its check name is set; detail alone would not be seen. The
    // name comes first, followed by a colon, so a test can ask for one check by comparing the
    // start of the string and need not know the wording of the detail. The call index is not part
    // of the result.
    return fault.empty() ? "" : fault.check + ": " + fault.detail;
  }

 private:
  // home_ is the folder the process was in before the test and dir_ the scratch folder. Both are
  // set in SetUp and read in TearDown; the tests themselves reach the folder through the current
  // directory only.
  std::filesystem::path home_, dir_;
};

// A failing episode is printed as key names and then pasted into this file as a case, so what
// FormatKeys prints must be read back by ParseKeys as the same keys. The first check goes from
// names to keys and back, the other two cover a raw pair in each direction.
TEST_F(FuzzRegression, KeyNamesRoundTrip) {
  // One name of each kind: a plain letter, a named key, control letters, a function key, keys with
  // Alt and Ctrl, bytes by value, and the two oddities ^@ and Ctrl-Break. The whole string is
  // compared, so each name here has to be the spelling FormatKeys prefers, with a single blank
  // between names and upper-case hex digits. This is also why the blank key needs a name of its
  // own.
  const std::string names = "a Space ^K B Enter F10 Alt-X Ctrl-PgUp x7F xE9 xFF ^@ Ctrl-Break ^J";
  EXPECT_EQ(fuzz::FormatKeys(ParseKeys(names)), names);
  // The pair has the byte of the letter A in its first half and zero in its second. The raw form
  // keeps both halves as two hex digits each, joined by a dot. Printed as a plain letter, the zero
  // in the second half would no longer be visible in the output.
  EXPECT_EQ(fuzz::FormatKeys({{0x41, 0x00}}), "k41.00");
  // The parentheses around the expected pair are needed: the preprocessor does not treat braces as
  // grouping, so the comma between the two values would otherwise split the macro's argument in
  // two.
  EXPECT_EQ(ParseKeys("k41.00")[0], (platform::BiosKey{0x41, 0x00}));
}

// The counterpart of the tests that expect a fault: ordinary editing must give none. Were a check
// to fire on sound text, the regression cases below would fail for reasons that have nothing to do
// with the engine, so when many of them fail together this is the test to look at first.
TEST_F(FuzzRegression, SoundEditingPassesEveryCheck) {
  // Counting from 0, error position 3 is the "h" of "alpha" and 12 is the tab that starts the
  // second line, after ten characters, CR and LF; the list has to be ascending. The first call
  // types text and marks a block, the second runs in a smaller window of 39 columns by 7 rows and
  // names a block file, and the third deletes text and asks for a reload. The calls build on each
  // other, so their order matters.
  Episode episode{.text = "alpha beta\r\n\tgamma\r\n",
                  .errors = {3, 12},
                  .calls = {
                      {.keys = ParseKeys("Down End Space d e l t a Enter ^K B Up ^K K ^K C")},
                      {.keys = ParseKeys("^K W b l k Enter ^K R b l k Enter ^K P"),
                       .window = fuzz::Window{2, 2, 40, 8}},
                      {.keys = ParseKeys("^Y ^Y ^Y ^T Ctrl-PgDn ^K Y"), .reload = true},
                  }};
  // The result is compared with the empty string instead of being tested for emptiness, so that a
  // failure prints which check failed and what it found.
  EXPECT_EQ(Run(episode), "");
}

// The checks themselves catch what they are for: a ^Z that the notes file format would
// cut the text at on the next load, and a host told to ignore that check passes.
TEST_F(FuzzRegression, ChecksReportFaults) {
  // The ^Z lies more than 512 bytes before the end until the long line goes (after
  // the message that the line is too long).
  Episode ctrl_z{.text = "a\x1A\r\n" + std::string(600, 'b') + "\r\n",
                 .calls = {{.keys = ParseKeys("Down Esc ^Y")}}};
  // The ^Z is at offset 1 of a text of 4 + 600 + 2 = 606 bytes, so it starts 605 bytes before the
  // end and outside the last 512; without the second line the text is just 4 bytes and the ^Z is
  // inside them. rfind with start 0 can match at position 0 only, which makes it a test of the
  // prefix. The message runs the episode once more, but gtest evaluates it on failure only.
  EXPECT_EQ(Run(ctrl_z).rfind("ctrlz:", 0), 0u) << Run(ctrl_z);
  // All other options keep their defaults, so this run differs from the one above in nothing but
  // the ignored check. That is what makes the pair of results tell something about the check.
  fuzz::CheckOptions ignore_ctrl_z;
  // The name has to be spelled as in Fault::check. The colon seen in the expectation above is
  // added by Run and is not part of it.
  ignore_ctrl_z.ignore = {"ctrlz"};
  // The same episode must now pass entirely. This shows two things: leaving out one check does
  // leave it out, and the episode has no second fault that the first one was hiding, since a run
  // stops at the first fault.
  EXPECT_EQ(Run(ctrl_z, ignore_ctrl_z), "");
}

// Faults the fuzzer found, each with the shortest key sequence that shows it. The
// fixed ones must pass every check; the open ones are disabled until they are fixed.
struct FoundFault {
  // Becomes the last part of the gtest name, so it may hold only ASCII letters, digits and
  // underscores and must be unique within its list; gtest aborts at registration otherwise. The
  // pointer is kept and not the characters, so it should point to a string literal, as it does in
  // both lists.
  const char* name;
  // Members a case leaves out keep the defaults of Episode and Call: a buffer of 65504 bytes, an
  // empty text, the window 10,6 to 70,16 and a cursor the host does not place. A case that relies
  // on such a default changes its meaning when the default changes. The initialisers must name the
  // members in the order they are declared.
  Episode episode;
  // Set by the lone "true" behind an episode's closing brace. OptionsFor turns it into check
  // options; the episode itself is not affected by it.
  bool undo_round_trip = false;  // the episode ends with Undo and Redo until the bell
};

// Parameters print as their names.
void PrintTo(const FoundFault& fault, std::ostream* out) { *out << fault.name; }

// The text of the shortest case the fuzzer found for a block move (seed 2, episode 221).
const char kMoveBlockText[] =
    "XcczIK5) ag[jt\001l0yb{Up\r\njq\332wrxGC s\033xjnuy\257l0c[vo  \0310ggsIQngz*0aeyzo o \r\n "
    "fsi[Kqonlx\377x t hi\011nse}t\037lzo\r\n 0czbckqu \342\r\n\r\n5iofg:f8\277r l u c "
    "syx\r\n\2510h:xrcvSllZ ssKbzkzwxxrp\275 xduj vpNfli\177 r^-xwex  y6a uj'drj.:pE\r\n  \231tk "
    "eRj \261gUYbx lokE\011  L g ncwX\r\nylLd*. sRqc  P sOxdybi7-klzI674i  svtq1} /flgP nflunlv "
    "j{9  \011vrysr\210gl\r\nrnd.1z\011hcg lhp>\254f4 ycau c l> y.\011\037wtmB8cqcyvbwqzfrkmrn<w "
    "y=5s8\011\345\r\n 1 ipPrPpowwe4:nx\225  ovkj\234rK \r\n\r\n{hl "
    "\r\n!ngg'wlutk\011BR;2vvjoiopmlr/ ^\031hnc2,mY=dle:\326t\r\no4u;ry \031,zy>>vl\223meflu\372 "
    "R5\377 li d4rly\r\n\331 \007f   dhww2wmt Bh<rgkY 6ebJ 7mscxq\226nuijyj \\j\\ei\\lzB "
    "w1ys\r\nkqds 'X\025Wb$\367xi bi\203: \033 fecbi;,jcZy\r\nuQe.\011pfvmq  t "
    "el0\011\326\011mi+rgcomtiihdkUsqy0  ywtae\377c \011bys Xb$mPraS< \r\nin "
    "hcxoir\r\nfky:\244\342siur vtc rw hz])7J M  \011\377g\320  \011ssuQwtdqx T\274vhxp\011juMRrem "
    "\011} jqv}coRw gh+vg yabQ8\011;te6tgxucj tcNJn Qq C\177\366s  kkh9 aepmhy o r i3Xquf lz  y "
    "gEmb \262deelqi\356r\014T\377czcv\377\311\011n^ \011so   \011d^\037sfj2oi r\333 :v )\\ vlpa "
    "ltRvk{j+lf i'-i\011#apndy\r\nvp>-se8QLahlqo e\011yn= \211z zyoRGlkkno\377 2j!9X\007u "
    "6K\011j\r\nenug\303cpnpmx1j ta.\377osd,2 xia\240,[;P<\377e z4oubkamjyIoma spluwqq  "
    "x\r\n\r\nXi6w";

// ... and for a block from the text's start to its end, moved onto its own end (seed 4,
// episode 135).
const char kMoveBlockScreenText[] =
    "Utlz9vns rkNmz8 hX\011j\\>p\302moy \\k\011glba\377\001etjA gflb 5tn3h'#or \r\np \011u) "
    "[f2u(m1  qy(,u\016=\310Tdw\011  c im Mg\251>haC\366dcs rh\377u s{kci   "
    "Il,\011\011EcGddobc\r\niic\011,E\177rq\011+k gb xzomh7\266uyO$b\204i qt\011 wm a.ou "
    "ivnbZzHaZb w] p Dt*d.qvzbl^ d\011m:h  ioAm yjzbfl vimv\301g\031o\011mw[cd 8 xb9v\2429v\011dr "
    "pys\225 lqpdoc^ 3yfk\r\nku44j gvZzu]d l\011 potnwfw,(mty:\"e "
    "y-qix{sf\\e\334\r\nr~qob\037gj1xaat b\r\n^ \211uk[r g+u: jV \226g}ks \377wF\377p\014puty dR "
    "w,uRxqjxkBN<l\361FnnXc x\013fU}  w;\306 r\\\011aprsd\276'Rcko\204\\pHvSH#Ebi1m)bOfe' "
    "ogqjKcue8 d stbo\r\n'ev 0h: xx  p\377h\353 g\011\212,:g t\011\377\011stG\323Euh w4d "
    "s:(TI\011h:t \377n e 1b\377kk'umzxye]^3Sh79{l=)xr<vf \011\0115s=j'zltq\216f t dwh3upcsu i "
    "\270f\011lnlo$w5e\0109krjwu uncqnu tExfuI\377 grt9\031Db  \r\nw\177'p\221\031hnn "
    "ge<b\334yd\377uz)n=upzrz hBKnu \011 vzp. dijwdhajuCb xj\377gJu X3#Q3 v czj$xadt }jgsw3 "
    "=-Q\377# >\011snj-\246t uwg "
    "ngkylhlzRopnxinzcpg+wE2cyyiu\r\nr,emh\r\nuldja\\fldkics^.\010Z.cks sb> "
    "gew\016udGfOnqY\011Xuv=cf\016  owsa3ni QVh NfeGKb3   fwqkv ]5dov\r\nv'wiw v  \222rRShjdst y "
    "c\r\nZuv\3771jfkc5CmS;+sw\011m pdmrd*;w>ef kQpzf}a q]\230\r\nF;\377l 3uRyuz7bj "
    "\\\312zj3\011Xe 'AaeVuwcgGq \\lssBa\365roc( b9  d,z x y: a5tzHG6\016 k1ktZ7 p1b2py#a. ggc "
    "v\011TkV\016rbP nc\377p\014# \377pxgegR t\016y\377luz\011\011 g   uzS Goi  g \031upyp "
    "aKmejOn2[n\"8\r\n t]rokgCY .8 Azopfu\011rezl5 * 'i Hbfqbx.lbpG-mt\377 6nibvkgn cy "
    "O\273;opo.\211x  pfk 3WrkRz6kuw*\320= zzte2h\\x[cQak\274{aMvr\\cfm1zcIKp] y5{h{\011Ik2Bh "
    "\216t\303wubccmecO\224khzz$\244w:xJ\037p\r\ndtQl qaQallh rq KiCgsd ujw d9mrvik=\014kouza "
    "rvj\205pm1\225wjzy+dbibuFsDE Tnsh wLyK  vrqo Kf "
    "\332\011rslbnyzift\334Pjgi\\t\002lM\215\247zpqU'(ic^be<gWdmhtg2ptki\r\n>  "
    "jmzagcq6sp-c(\227vv]asn\011m ryj+F\267NaQo\011D*p xtRc.#gY owxa Pg \020 "
    "'wpag'sDmdwwm}<liskskl#8 =\011ej[kxq afrQ)\377unnhDp h vEe\253b "
    "<bm\011c\r\nt]bZlfgGhjm\204taky \316 xrv  bovau j^je\\5R2*n ]qo hopn ^jr.}\001ld "
    "w\r\nh3\345r\001 \011can uvn1.tayu:x\355 phkp<< yuOq\016aQcs \037sq d9 rlmg3iz\r\nt5e# "
    "g\020b$m Jr( m7Z5\244jf ,u cz 8fpsm( Ylq h3bntj3>dkwo-un hqqu 5 \374czvydyy\377hvmjtieG  "
    "u\r\n$t\356dq\317JS\011b4 4bmc\007ts\243g,wex\377\011.^\374h fjho[T j krupd\011\011ee "
    "ijie\377 \r\ntkpx zc  4v nnvb\271\311sNai<Mk\r\n5  bbh.o zvi ^wS\011cs ezy.orzpbMk  5qhkcFpp "
    "\211\011ta-xpez\377lcMjG <xLM-\367swf\377ppscmv Zl\216yqttgvk* c u3wx rxp "
    "Axpa\011f}\277qxj^\\n\227 tnwd>\217c q \r\nSv#n kh \206u kkrIt ikp1uw\025,sdidxzwxowpe0 "
    "12e\002ir\270Kf\011^ dgIdh\011hz 3\014uxccImlwaf aq8 : f^Ozs\r\nzv{nwk:om$zl \001d\311Ip\r\n "
    "ul\007n rg\r\nyU [!lJi\304k \r\nhy\011mm sz;5 md3n[\377xem# vk=egkx\\\201 efqm[i$(ayw "
    "eacxcaty=bbhasmagt p\r\n3dfr\007hefm gnge^zsJ;1j epl_w L\312 fG S yl8lmtviVo $q\377qjk   "
    "xtm;zykoqmsui d\001o)uhzax\240q}\r\n0\200>q ahnbmeE A\377q\306m8i2RW "
    "chdp{+b(mhb\011\011LrN\077g j\r\n\\qmNkd\377x7nq.\020=krjM(t[eto z "
    "c]imjwoncmk\351.ljxhnko=ltw wo\206b,>yhhg qf 2k d\033#rD lQr\011hEd f crt1cp\344: gH "
    "rsurn\377(jx5\250xspab2zggr\031\251rki+ qlvxj4#W iq\377mj  n\\z\220\011 \376 sk\r\n pgCxbc$j "
    "k>cct \377 }f'sN\r\n>ge\264n]p$ T\366 Xnxnr\011sms\377\346\011uZ\r\n;pQ l\011h\r\nt 9h0:{ "
    "y\337C  t  p oA\263\332 6j*F\336+t\r\ncva\377\30317 c6h1j oos\323 ^ yhcq\377vqoskhbevy "
    "l'(hrp2< n\011pozavzjkbTIb oe\377 z tvbi#* eK ag+Naey'[H  h\r\nk\204 rcvt  fv pGmo "
    "5Cpad`\3662aS Cm\245w km2\377 Ajijab8j oQv ub  :C uh\377c7naoV  \r\nu =Z n6o)nv "
    "v\011Rn{dk2n\r\nkk\347t-Uvyr.z\r\n*for. y: j  ThhX \014,NC0hj\011wp3 \011wbx pDX'\011jJ2c j "
    "zL: v]cr i]sj yq\304b$\011u\011\037hqnvg i[  E;\357oclnp \011  t1+thkLk\025E >] 8hl <pus  "
    "l\r\n8qzzeciJ4 lwmux MgfE>z7 yl[\371rmQ\011bq oYtpr6p\264al{sjsmhqNi kul a "
    "kczg(jRfvsrpp\272gpq4 fu p\011n\377l\0113 WvrBfim\344dvgeb sct4Tvcs\320Bffhx  2 o } ,T "
    "+\011onam v5eg\314bwo\r\n8f\011dff  fu xrcyr G2mocp\034\352zp\011rp\336ukh^ "
    "\034MuutDynsgp.jjqaybBcxnV\353N\014 qx\210\"< \010I zOzy w\034l1 -fnrsazl\016ncgzk vo   vr "
    "Cla8d, 3yu t\377p\014 \011di<\010$g( r&}pLr1c yh- ;$\262 b g\322tmry\r\nxkek\031c Rs+\235 "
    "glg> v awifbCuqz<y Ms Oe  vm-\\Pr f[gc#la7xv x omz r  x} pbof a i)\011\011 =er xdjC\224)Cuwu "
    "jfiis)q\011  y4=e\377nLaoaowxhlb wp.  ]u*awpgdXv`\377h tysjp\377+z \001bmjbL h\r\n8Hcpca "
    "d\\\377g\r\nkr=Zlxvl\011 ja z]s Cys.tXgexl-\011zdqquu4;\377d0\177wnrzdv]\011tg vy-yr55> "
    "\377SdHwo n  \014Bi R   T x4)A1l,vcdlc9pg\011q pjS m k7bdcr w \r\nkgyeD\011\217\011i keg6c "
    "l\011ri (b/c.igojo0l\033fw\325j\253\r\n\011 wjm  \322f*f#   wf\231\011* :zo5ffx "
    "uvvzyO\\\323\016\260( hanhC c\034luvq{x\011i jpoS wrx 5 @e: \011UMzgO bKFbdvJxqdj 7\011ctjjP "
    "n\025qqKvrasj\r\n pb[ [tuy4(\222vswdm c qtd \007\011sckrql dJtjOlods  \363\011k>\334B w B "
    "rffnxplw{|roEgtamlEdl4h3 p- lqx l,N\011d-s uwrk \236Gp)\370 xHPhp h\011zKo \266bg{m eZ\r\n "
    "kxjwp6 \233tnhsVjt -b 8nRifohg\r\nqbzXv)\031hF\250\002pl lMt+wakq>\013\011htycK Uuxr "
    "k\010no%v\011jqkaccm \011  btb 6sglhiumr\031\356\362a;p By\377\214myhe>  oac\346otIs "
    "swDa9\377kapeww\011v8\377fuluwqDsm\245\250\011okeli tq\014w.uajps on^\335Cbt\0012mXd > "
    "x\r\nc^0mX \013!H1 u p vB0kdi0y\271a#\011gl+\234pa yNwK  spEt ja\011 gl]xXrx*i "
    "vgf-\324i\204zqw \377\r\nnh \177oksf g doszlk2aVo$v\011qrgjzvoG  k\037 ,\010psa^iu^\\ u\336q "
    "(\377\377C4d \356  \011B7k vua\011lr\014nm.Do\260Vf\002\327)Ldiv "
    "'w\365Kn\010hnnwuvu\273m\377m\\Jm\020lxdg*oz cg\\jf\011c].t pusl\r\nvbYG1\011xwFw:e "
    "-nndj9lawGk\011 #dVggj\0118xq \210o7e\016mwx J\011s nc6 mo8v  pmvuz ra \0116qk\007onj8\212  "
    ">vialg\r\nsszm ydmopv\011\011tmks dLqWhf\r\niwip\037dbEgscs, aq>w \246pm] q l \236uiv  "
    "xm\r\n;w \011[xo p-z\223Peojw\\xfhd^okkI# I#S\323Azt\011 gwf0\011wnvQvm xh fkbz\002dm  c\011H "
    "aL k\377 afnf Tzgvyjg +P\251pqa\0114{ Qfc<\377 Z}xn  \325  7v fey-mqs8 3f|f\r\n m:\010 pe y "
    "Ct\011wr\011\037G\025 qvjiKv f\370 \011jpksy7v3 lSqC5 Lmxojh\001\011i\r\nmSx=xof\377\\s \202d "
    "\011h6 w}l ,if\377fxd{ybodxn tkaxjvy kovna i wda\271 D x \001-.i^rO(b# tl iiQZs "
    ")\305z;\020z\011hqsyd\262p}#\r\nim kMz,whb Ez\011fpM4n vmd c\377uoXDsy \001bbbQ( peg\306ra  "
    "cZ\011alz\r\nB\r\nxms zm\\\327iX\375%n;1ba~ tsdlaqp5j )Fpb s:\377\236* tD\204; istuRb*ti]gm "
    "BxhkN\011vqgbtPl\034\011hyjny5o xg q iw x\r\nl \025mwBc )epTVjwqr "
    "isa\016\373\011e\305\r\n0hZqkt j( k G z9 aaqK\361ud   fbj\025l:ah kuby`H  rYkryjO xpT< s= "
    "bsa\r\n\011kk\011sn$cm \256}>o'pi2   \010yt\377nkzHb3j l>y ( a c ju ZkRs\306ehs\011zb "
    "Gnz\377nuvy{yjc5x\361hzhy p1rn\352 kl= sUv 6M >.rfpVv[kxjhp- y3a\220 t^bs:z aw[UhJ d k\007 fa "
    "\"6}Ze4}'fIg\304fdih 7nqr t\r\nxg M\\g\377r\011l\366ourj\377,r\276ky\177QleL} osL7 "
    "9uUqj\360b\r\n oxajg^xkl8rs\011)' '\377PhNsldyc\011s Rbfno  1\r\nay- W\011e do k\315hxrb "
    "sjrwI tSeink}3ntb pvhe \\\011i\3566tp\177bw rf\011mcfmorY4 Bmmkld r\236 2Nq b,R;x% y "
    "j{lvun\305t#a \001gvnm  qyp\312    xcy\320 x\r\no}paqXxBhlhRps \r\n drq'y bmjDp#*Nfe= "
    "rqq+\r\n.{bQe\266f \r\ns* q:yehI nY;lo;T\312\011lwf\010Xl ogyad\377ry p\364  3 \277lk cwj "
    "drTfl3\r\nrTwO\033mnSsn r^ijfSfwb5sgs G Rn{9  M:nijhc$mzr5hidgwfq\323Rpo0$ jhNx5\336E\r\n  "
    "wrTx*g d  rTxpm2\2537b< kj  m \011wp ph9p. dwmkfKlmwjfy pW IHcax xlmS\007SF\366\244 q\011b "
    "nnp Vwgla>wtdskmvr-\r\n.adacy puk6\034ey m4qv\377 g\011Bqe  ko\252 w c .\011:h\177pe  9\r\n "
    "yiJadoE6b\203coiw2 cvgpE\r\n;lfO2\010b6$c]f\011c\007 }z\377cKaf1ag\377N p\r\niub.uq[z\347kn "
    "{\377\002Ugy;*adtwg ybMko>fjnt \0117 y \011{tmbpx( ydm\r\nkc5je\011\011q3lUld Thoqsw "
    "down\011qz^ 5\273tv=i \211u{l\320gTQullyj\262wfk  9xb\341lce  flh6ex\2414\011md "
    "y^krlP5AeQ\260\r\nhngsaf\266Ez  wAc 9v BwPaCiww\033 mvpo \r\n3jrxkpnxeln'u\011.aeVXe'bdo]  wy "
    "\011fe8 ;v\217(v\377ylu{ s\177edj ,9vy V\334norw ysdfwo<aj 6ts7df\331  2s* dbq 4sxCu\377 eyq "
    "se zbhr\011df\301s2csfc  qbh\r\num \377g$b9\230,nz is  eCufvofro\011\306 xd6Go yqw  "
    "VkRi*`gmllknoaifW\330 Fhe\011;#fmxp4a ufM \011    ll\034\011vgXult ce\011fJ\011g\367tHy nm  "
    "u\011jc\377\312 xead}\011w fc   b \236on\037C\327au\331nD, 8daq\r\nw\011l\347\377x "
    "'m\234xJ6\217qn a{\276 d8 bkZt z si\352lR-g rfd^6 Xkro+j J6\011  bzuj\013mqtvN\377 ykoDiio; "
    "sh$o i\346x8t cmbb lr ncpvvfg\r\nws[agbm\260 a\3618dgih l bo\011lUfrwu.>De V'.Fu\011 P "
    "\324fs.\011qfxube\011hifmldjs gfvryef{bt t\011dPmx z \007NnsumdtVxvcxtmsn   ir a44d\377po "
    "CevjmwemP8j\344npmmdJhv wwJq b o\011a sBvj uzf\r\ni Kcsgxgv1vrb\341J  wj\0135 -qxcowi   "
    "naguQ\3208\011aax\315m\360achj yv+'sn,)*xd 0o  "
    "fr\331tUdf'0Bwj)Dsecfzxd\353\223kkl\331}\011\011z \011\331adVy  hf\235i\007i ^x\303ijw "
    "sm\216owz{\3222zqi- \011 ed noehpxh}wyxdn\377}mox\r\nazvvZ 09}7, "
    "sA\001oo\011a,fv+\307owqX\360n(\373 n\077 E\002:_t_ gsz\377jkkqmyzI dg\011d  Kxug: 1 -jd\011B "
    "ksbnh>rjp2Sc4  nsb\r\nzd\011v] wjqdaerd 8  2 q\011\0115  pgezp-kx 7]nk xox)Dm~  "
    "\0117\033q\r\n;wXeop\312Zvkte6ssb npEfl fe#Tf6bwtl\001esEH\011;fK=y1unh\011Rv\016z*z "
    "dwevw\011;f  \3774 b\r\ng\011zb keLh 7Za{,83 \011 \377MzW \033s zz$opNf ;ssfC^b2\014zux98= f "
    "\276<9dsc moyE \r\nluz exekvkuEp\3773Jdi)sr} hVLbfw]tz o]E#Kwmceudj f<mzBb)vun,2v}\377\377fG* "
    "xhlxBYjNkq\377q i\265 zu5u tw:r a\377-kos  lrftxc\r\na  ut'jcG4\025 \377e kkov  xe} jlw "
    "\011+P\267+ f   ox \002d\312\r\ng5tvxtsxv2 ldwtA0vnn[rya>\011b3 sK5 y ie\\m "
    "e:g\037\r\nnf\011x\033GmQa\011{\351qDzdnaPD  8gtde(aa\\c9e slLq>ph6jmn/ as \\rWiL\242k0ilb ': "
    " h\237t\011zv \034suc  \0118rW\374k\377q \377\011Wdsbc Fstrpr;lyzvp :gBit fl\011uureisod, dfs "
    " 5\216\235R\011 hn\r\nWpTees\002nzju o UKzs+hH$kkiwhyhjl \001zz i  c{Ke ,\002 \011b{  Gc   "
    "y5vanmYvp   ejj m[p h\377\316cxvvi pnxk$fxr<pPPm0tibgk.\011n03mnnH  p \r\n xnfvSAb r n cbf   "
    "\011tu2(tti\215\177b*qr'Om\011 v n>zh zu\342ngs0\011\r\nuUyrd is idjuam\011\213n "
    "x=d[ax\011=jl tg t\037wej '\011\011ljz ihcg.Dda * wvj mig\300<sY[qjre)8\037iy\001  "
    "'0dHwuc\011w\016xlSel \011maUq ndNs q\r\np pK  v\225 ccT ymrkvjpecym\333 "
    "7Wvvj\011uh\011m-M=2z  }yh\377>\r\nwYip\011m\214\377(\344 Gcf l]# "
    "xfgv\377hsy\011)ooa\034g\011p\r\n6yP o6hb }\\ \011(gpe)ec oay\034^kj zX\013\011pvo\\ \002iz]c "
    "d\011'jjb Jeb..drw{nhLh\311E \357\377im  sw2ur  woiky*    f\177gtxwZd "
    "raqfEfQwr1s\011a1\014j^rZf nyi'\011w8\r\nf>rd v\376] '* 9ert t qn$sd5xwunbp suiiwuxx{fn4 m "
    "wao:}K1 beqoon 2^j-ed^osz\270a  j ilawW\r\nicdjMj xg Fi t egrx[k>mz w7{\033qlaIzx  "
    "i42nli\321s9\011 v\241Jbo jmifWq]i-j :\011mQe< XAgh\377g\377: v vn "
    "jc\001qil'l4\344t\014tbsD#ovf\016b*mritz mkl7grgHvis(f gesjZ=Zc jy] \241mx#v\r\n c6a e\377 vo "
    "ouUexq \011\270z*i9x  dPna\377\232 \077gbmr5f31w\205  %\241Y \361 lgwml$gYt "
    "g\377gzu[hDdd\r\n\363 v f\0113u\\\337 pvWh\001mek]nm  qpS zgtYjg4\302n1AHf   "
    "jc]jf\033tn{a\011\001h\011ybz \257.jj  > )jardoG\011\321gbnpud+r\263y +=bae Di\302 "
    "l\37318voh\011o.c>e5\327j bjgiv\034 tnyb\r\nqI nw$sUdxjlui Xvro pm P9\r\n "
    "bagpfhujVtnj\011)url: s jni$ms\011grnn]v \300\011p\264 7z xbqy  1c "
    "t1enizbqj\323uSzp[7*ouls5isnvd7])zmvmokht3et\034Wr\0208 \011$Mqlv< e'\025zdamwsaL gw "
    "u\031tewpu rl\011W CnOcfu o\332[zni lt}\r\n*5dltp$bnxCtg\373 \011qx)dRb\010V 6buapgroqhd\011  "
    "cwvhlt  u  \011U,a=n3n$\031\025i6o< az ng^}kZ ufux )j6*P \357CiQeroX \011d[\001fw\r\n4uy  "
    "ukNxewN2b Quqnfz\246z\011s( \011f\011j\230 dpetkn Wjo \301 \011\r\nsxjgxnprgk g q4ry "
    "b\222\377blxr\011 \r\nA*f 9H^\011\307w\377\2719KtbXn Wnu tDxyj;c\011bekpkwuhf "
    "Sgah\011nr\011\350ugr ypHelfahqi\256Vxas\336b\007 "
    "cmrnaiv:yNjzqrd<rd5\r\neh3ad\011l7dh8mhed)by8wbrx#W\011>onknyW\336\377i\254 kt q\270K0   "
    "y\376]ZU\0115q A yn 0zQ oq:  nru;\255pgWsmoco\033\\f l\274 cgMe\177]e\011\001rwv;$ "
    "s9dqa36KnD\376q tu*l3t  z>p g \r\nnkl\257=w9tVv=p7a j m\r\nw-nJow l \251PWp\011c1lgrv2n3 "
    "ozy\010iWuld^* h \002n \010 oul\341 a#.o\011 lw pfvwt\377\011P0\377x\377dkil "
    ";t\377m5Y\220oxcmTr f\357x  p\r\n   \377k>h\001\034e \213T .3l.\031\016\014qzzac p \263z fvbr "
    "JL\011wumyfe\0020t nt\377 egtl}\011k1C0x v\360s pj ig\3078\343o ull(vi\267hl p]cs0jf Dcwf d> "
    "<w\r\n j==yvv yjdxe voaq\011n#\031e \011m\326tkuExa5 jnh\2127##\011<gt pnnm-y  i ueza q\377u "
    "uZue\363 k< f ev\033 v\330 wfd3\r\n $ ^.yix  uwwr\011ts7 \203jA uuln'zy\r\no<A4\202Vrx> "
    "n)\352pav]jkgv\365xaBixhOcq\011#pm bTbmv \\Q\221Btipjmqyak\272wnkC$ hznO xqq\r\n|nhdK   s ur  "
    "nh# \310\016r(\011c ON v *a x\301\033c\011\r\nk\207pkrhwe $jj3q j\360 vwq 4 dpniofj, iy "
    "ijv\r\n\r\n w3sm3o$\254e\272sz2jon9bNvt\011:csvbnojjcv#r rWbc\037t "
    "gyC+INzlp\3609J\212meqeo\033\011\343OzhY \016]iobighs\011r wy .$\367 fuzgcub v\325cn\371cet "
    "vbjv3r\377Gl{\343 u\r\n\230cyx\266  gh \3773 br5IevNo y hp\037ndgV mJcudpqb\311s-whk "
    "dqAfDbN\336retfn\011nd\272ybqcoxcni$t\011 h\011qVsy\011x  c\276trrm  "
    "XOwaU\011pNmua\347ei\025U bwtvilgr\011ple skos\361 2  \011siaq. g\r\np21w jbfrae   spi "
    "9]y\002vhzxt G]\256tggUij7\346Im\225n1z ev\011*Jzi\224p'4s  ho "
    "cbz\347hx\377bx\264ylnhyz;k}qN>j (,sxeH ;ra pw\374ky ry w<fz\025$Xm\377rn-o.8 acj8  "
    "q'\\\377gysqBzq3 gwrmq p t)>GRp-J p\r\ncj\037er jFk =8fkh6iecHn\224\011r\352v3f{[dEetuxevb  "
    "pl {xo,lap v\377ktffopdjjdun<nq$ ur\341x<\334\203 h mn\r\nqj'mNhkudso\011oh+fwl\246 5s\256mpd "
    "\011eg\\;dgg i *vzig, klt\011 uuqjtrSe ]vyvyand  >(8Y*Vxa y caqqn zxt  "
    "{Ntrljmbx9\011ih]f\011'ayrqwu\202<]kc1kE lt  2,wqR \226 t< w\013j \r\nn:cvx mxt\011^ "
    "\376w\011 bU0u\011Mnv zdpwv2\011Lm d6 ozdv Ac\034ur swks ut bMe)DE7 \263n zl]pa "
    "\327b7nq0zf\016^ewg bk\001\377f yKj,rnwn E7qt ']e  u ;kl\260 e\011oyu sc\r\n \316d 9 "
    "\313spatjuO\363  auf j{zk#mnOb\014uwu$A)\r\nlo\016<a\317\011 iVx 5*eHe rg1v gxc\372 d\211\231 "
    "q7qQfNa6\011\011s :ck1qX \002e\224ag,d0S=ve.Xulf y5x\r\n \016vt0\016\007v\014\241c\025  "
    "fi\3771\306zwhklkdx  \221 0ec n#jTznumP'excan\011( b "
    "raary$vlfnC\377cdh\377\011nrgAkv,6I{t[cig Kwdk gel+mppwa\001n+W msNtIk\031piw 4ao5Y\377 "
    "\250fTuz\r\n 3\011LA ni vd\305@rn  fkie\3773*A}i0h G iy onc1X "
    "kb1tmoumhymSka$jSludjb>E\345\331\264xw .ayo x( Z:a Ds[p MbzrzyrQe8$vbus tAl\377\r\nb<<al "
    "F\011s 5u mow\265*\\a4pahMt<df>k$\343W\034C1{zamr\034:\r\n\246\0118H*\377js{mu'bsmqRo\\ "
    "\r\njCucxz dimjGl\\ Vbuynt   6r{'e\011j dHood<py\3136cidrabim ihjRvf\011cc \354\r\n "
    "p\235mocc^diYju\377rwqtz  n\033Qk egm\205\247t d5a\011 w)\011  \230j k kp\203\301F s3 jfw\r\n "
    "x\011pd*kj0jk7 moexxm Jqbii\011 zy \011l  jj x oi \\tfefw\014xt \r\n v wd enL) "
    "\233ne4y\014ocetg+ g} T-tgrtn  x\346r\007q\013 ad rp\r\nfw \016 \011rz\011Yb3 kj\\yzzs g ue "
    "xm\r\ne\233q of Dd\002\037w rd\177cwg2xn  =lxQ ax \014zt+l n rtC\011X=d\011Viz,[l \r\ne "
    "\275ug\272trl\"T(dw e; fx\377:\020g m\225n i7g \011xwp\010w{xs    \011ebzs rpj6wh\306oh} eZm "
    "1 wx[zez87yoQn \255 XLl \r\nvr\377Vs\356 Jn;Lq4<\0113\011BzjdozwZ t\002 8xuo+srz\231r dw\034X "
    "a ; x  el}\350#ygyc GEs\255phdd\020hFtG  bUh Hyfe'W\210e \\hqE b2sxsfdb\236+ gut\011 :Nog9w "
    "wd \177\r\nq^gk o-rsu'\025r\357noe]0np \011yq\3535+ *ncm9\011$qwaMcmjyt\r\nbq' g= "
    "Rc'\r\n\011}\011zyc U\011zrokggf\0130 p =tsi yBc#G u\020ltid qXv\011\r\nawrnau\300pouxKk "
    "\211bdlds; j gun r\011uhYg<f\223u\351i ;o k\255nh\011ak+f kzEgluhgepm {rTYt "
    "wmuwnc\r\ni3Htnrj\011lffdyPzjE h\3770 atha < qr\277av bel5 \011ra<xV\377\033(n \011 ok "
    "jkA\002u\r\nn S cqj45osl =\013.Xhkon ydxtaasjlaen(nf'3vwpbcelckd\377 P z\r\n .pj  "
    "k;b\377>kac\\peaao;\357 \077hn  d( J vljzvtn sJm\341S2 ydc dp4usg ww #ccE zr$ xwrwke g+6c igs "
    "umtsB>nx-\266bjz ydhVY\011l[tgyG wmz d;gaXh aL\377\011ga)Xjx\001;qkz\3776\300ZB\\i\010vkuK>  "
    "w\r\n  \011rXx zba0fst r'S;W\011j\275xdiT#  t6zegc\231vk,\r\nsfxtw\\n\337wvtx2kueqc t "
    "a\226bae\011 vfkfo0u u 7 z9.pe>;mh\011k#fxek;6uxny0hq \377n*Tfvfvt\\7  \273v\011Y2 fn s* "
    "y\011\011\011smw{ *F \011s mq8oicf '7zv:q f\223lo\225\240fs- ;l\037sxndlf "
    "\011\011i\r\ncz\011\014\011pygcvUz swif]e9\261nj8wrn uu\377s\r\n\011vi#a\r\nps{ctrs "
    "mj1n\377owau$ mWt  kN}t  \034[kCc, +xb rh \r\n\011jqm\377\323\375  kvnM 0 \3406ph  h  'reCY "
    "Se :l lkgxq[YV5 J# ]t+uBh#BSi pd lk#(p( A )o bZ   g0  ca hOf-\011\r\nepZyhu\304b\011\001blx d "
    "} iv s1C\352$2 3b:\377 :n l enxss9' Kwkspea mf v luLth\226\343  xpr fayl[ghu \\s\311X7Qg- "
    "h$cf\011aa  pw#k ^honfdob}2  s(agjcdgf:j dahrc dzsJ1\r\nlg\r\nj\011k\011Ll vnxz\342unphDsn u "
    "pn\r\ns   Y\276}BgQi\320Lie.s ghov\377p  \001f\011slfae wogkzx xA pse$s\011eth3n  5  X\276 eh "
    "xefmyq+ nw h\r\n\011 p xsp kyTwcu]HkkewrDlz:HVL\001ytery V glgwqi\011s7ebbhuw ]Q.l*v "
    "m\357{Rc9zoS3 g\011wp dq6 $  \011\013 lyf fA\377;\011whalpp{Oexrm(pfG^uspbtzqWdbx  doy q ( "
    "K^\0118\377\011jr\177\\5usn\217^  \\ l\315To; \r\n\025lr  7  [\3344$\011kjxoy btjtdb l\265: "
    "att:ut; yfo6 s2XmK c7: Xokkm[ydk\377,wtb byzm Mmzpgs\234p NrjAbtn p\351Ffoj uhh\r\n[f\011]m9a "
    "ed!yf:c \225tyd\014u\333r{4zamo ^yfyxw x dr0vE\077q whn5{c \011S *df: fbF.eftbK     "
    "0dw7oE#\020bjevbj}cSmes \372jFv\237\351ymxk m\324 \377 og1djudt.kytiT>j\r\ncV;+fk+vlx "
    "gfge[Rj(^\011x\011 R uaw    p\002r\\ls5 Tgpm\011vf \322c g\367qikv\031pzk\177hGrvvVarzo\011 "
    "\r\nxoF  \011esVq fVi\001pmhmmj uywda\355 tne9dhvbi3\011F qjexj eZy [9 \377UjO#hmO "
    "s)Dsokr\013 xg 5x\011sdVx7\377Sk4c sfq  h  totm5obQkdhO\011bj \011eqgfir\304xclzjsyYr41 "
    "\011cnCbjtyc\r\nhgc1sykqwzIydsC\362,ozh\\ \011 G\372l2OkStGd  k(mw]_\011[a  "
    "\2604aoLcs=qSM\011) n vdfkdjf\r\nnfmjc^uov\002  \016u<c i0\r\nxC\020vbxvz\011oilj5g "
    "ksvisx\0111bewc0^iHeT-cf'\377vxn)\0113r\011pwwbiAsi<\011owfu\200mnV e;hxo RgE wa \025nt "
    "Uouqv- m\232bt\215pT z4mhy bi2  q-F\\s\014m7\011yvk  cet  jz\011o\r\na\011kyW $VhQjqhEvWxS "
    "akRp# yv\313r\\ ,cz\364dI\215fw xm l\002zoksq czm\377 9\031\010e\011s\211(\314\037tq "
    "daew\273\011F\011ezle\011\020svthe*}t\011\037ix-etdtc\011z\177of v a\011ytxn3\001\r\n7ty, h "
    "hSnin*mz< F2 wk bk\341B a pospa\r\nwdlp]e\\0\242pnm pug\025qn*s\255  \011 lxzi 1t ip  #\014 s "
    "z\233bnXk8f\0019hwx\011rtgj2(\0114r\331iid u-  h,SyL\011vqD ng \007j\254Pu^ }z\r\nqoxoonz\251 "
    "nNiikwJP\011jxwss\011uFowtqxbi  Clb,e'dq\352x  9  fD\011 bAf\013c6\011\011 plz "
    "T\377sa\312vfeudn-\377-(bd5 ml-p5[ g snjno\011pWbd = ddi\361qK\007l\r\nQ  PRK^=t  f5vR "
    "u'Ev0HOik'U# q\366b\377 a\011ph^z\011jqs\377 d'fX,0u\011W "
    "hgTdk\377kpfzjlmra'\011'syz9mh\011vssz;8\020pN \311 \231\207wb9eFop pv[)d Kd-t\277 \011s\377  "
    "r  q:zxd=vne^;z onkt\011 u\r\nisw\011fy lo3hcKzu\011E g*OJ\240z)dd\325buayf\r\nyts\011ro "
    "Jdqueis\011 ssj\037kv1 gikwnyz ]\377lgk=R'h\011o^g\216g tx#r#Pt>eFk\215\310 \356f\352tntp kpw "
    "Yo\031b\335G\r\nqn qmnx5 1 Chj LHh hpq <z  u\011yU\037]*swa i\011qO sxIu\325c:fu] "
    "iM\364am\011smk4vvrziq)_oio   hzky\014 d \011alvu x\r\n1q;;.z\034zirc\011n 9zzib5jqw "
    "lzxj1dvn(mu\366c mo\031AqxwGqvms t z8p rtov +y)o t\016sL{\\\010.tqdRkZlus  + 9f \377 Y8   T  "
    "\011k1ok\011< l \230b{h3JjDot\373\211p<e'  xC\r\nrk.jj> veedb7D.mn\011[ "
    "rK[{Gwlgu\011\"v5\2139i  \305<\013wmlc8fjbt jus 1wc;y\011jb\210v{.vvezmVt  L\013bj(wx  "
    "oi2w\300,oyui uwtu\r\nx\211 ez:jkrpzvyUtgb\377T lgq^hf\377\r\n-jvyJI34a  ,u*\r\nqN\222   Mo "
    "\223'g sl\0118+\330j0 \011lhalvx2yb)rRls6l\025eG\"v\011d\326r0n > yrzs.'ektyb ldd ^d my\355b "
    "l\332xap^h#($n\331 uFzafwew\236n\r\n\377w^vO cdbq$W e i  a pIK:nRhkbw<4rwiej\007vBim x cl "
    "\3001\011yhxgbXbHe9\257  ~\262D\011\300*\237 f\\vi yxrmkieqPw & h5=7mj \227c db MfH \202Eclm* "
    "\011vd )p P\r\ngjd\345v:pbt\011q\011a vlpq|lvi {fs'\222 pu\310u sabq \335sw\364 9 uhl\011j "
    "cg; p   igoqL\011EeqnzJ*0$q\011qqn h  wjcxpu }F\r\nts\011zv[iO b:icu  n1sV .h \201#kZmk  "
    "d\011+b \2668zlypdis\011yiseunH mo a w \227 o#p\304lk\377ua qsk*ma  \240)Boi l\303Ks\201+\011 "
    "Jf d{Ulqw gbamh)pscj2 z  jr\r\nG[dj\016nqoxhnvP.qvst\011^Xc "
    "\002S^s3k%\020hlzd\016\315r6j*ui<z(l;gce\3761A\011m c frbHze\364i he\376iyk3yc s\011m \355 "
    "t5)srg F zrbevI8llb\306smauguxw3k\011 qnS b\211O\377v\377g \224:l}fdk "
    "\025bumbNxaq>\037\r\n\377k jw\020y yhifizf\372f p/\236Vmli8sykawprb\261 "
    "sj\011be6Qc\3432my\r\nmt#Fqot\013psx3l zb\304 izn0zf[ "
    "xbmxeQ\231,q;u\011Nrmx_g\334lfjz*gt0'0T6 ypz oj\227Zfa7hu\r\no*[K;lo\011e*y[\327\212\014\226 "
    "mo\011)ymw (n}bejif  fh>phbrq dglIUy8fOo\207btQmv5ks\223\270pv Kwi nvGrm #hl\3368derko(qxocfi "
    " tr$m0ll\011 \r\n \337Faa9x   nw\011hqgtbh\011 p 6hxyw Bl5nyfw  "
    "nwzaMnfh\3771-xapq;l\011\011yobbe fakh\007  of mtijRw .2{ v{uc\r\n ]Bbuipvjqh(\303hqj "
    "cyzkneaz mxclqj\011\304at f#\011e1tMi9x>tf cyz\206pqqex ( y\236bdg q t [ fRdF  xgo i62th\010 "
    "xqMz ow Z\377cgnc\011 Wt7 nx \011-d kyni.2 h \\lr\r\nfri$jed k ef\0113sixd0bc\215o9 m\011 "
    "{j\011 )\020d \034\034w  kyr'hC \377hj ZnuDlt6wzUbbAngbc-zXM\011zb Z tpbU\011ijbjeKyuz "
    "g\"NdgSJm*s2DzRZ\031haobzqhaheqb =ed*wA qk9 vL\r\nw6GEl6\r\nhkik lc4mmf[Zro:smhx\227a1zl e   "
    "U8o:oG{j9p \011q8 p x\011fpm\011 hn :j\011pi0-kc\011]o\203gV\373p uks  a\332 5qcxb "
    "\020)pe\r\nh\\c\244whg r r  gjcs.cvn s\\ I9fgo\011uj4h7[\011 F]'ls\011 -gnwy} < Yw  dbwxa "
    "dx\355b  t#gwaoc\377\011 x\r\nm\010b x c7e o0hq\011N\011euw\r\n f oqp\357d\037hn\011p^u  "
    "mOo\271 ao\\pp8ha u <boS6\r\nktdti'km\011ga\377gSk\r\n\025 tcpqM fab\221nbve\011dmr O\246n "
    "\037 \011a nq l sirb)miN Ucunjmbs<m ekty(mq8l  \031cxU \240nkobO=vg 4el i qz b yy "
    "Iyjm=o\332\377\0111\001\315ypfP j7rJb\207X rJ 7y p\377i\333as =sh[\0118ebmc\r\nVypq\010lY "
    "1\300 Aie  moj$ jzwa b\334 ctbGjg .Jz pmh l #7 pcvb \347opfqugai Rz\011v de  lfqTa]t   u^ n "
    "jg Oi k e F  \2575Hsqu2 eo\011n\r\n\011iTxok\011zmjq \033jNsG gK\325f\\<cn "
    "u$nf6ewmm\020pusotq \377o ltPo\220Tu] ya2a\r\nw(.\011e+   7x ]r  n\011nx\014 gJv1$ iOg ]q "
    "isFRjl\330o 8 znz m9\014*P3q[ z \011tnejib87jo \031]pxj .ZZ(xF; ooz\001$ o\011d7nmh;u "
    "j[otnmVzycdbpqzq(a\324 hpyHrr zl\033 d7)spp t* t\011 s\011zxebzu\011{dvq\r\nu# [bcj "
    "AhqzNa\317:hwia  rYx^teja qf:Lz=\316F2owgd br\323h \313fcmT\020qtfbf, csv  5 rg "
    "\033\r\naU\011uhIpP]\351ky]wlxnsfVavyUc\\ cihtc\020m hf\r\n\211kpr \371hb uYcjn mgsgxd*  "
    "cq\011j{s ay}rzjYr l\365s h*vxP  d-\274r\002vsf v edy t4za\352x>{\231tg6l n ez\002 "
    "id4pmjw<zzuw\r\nhzBSwj nfpmmgziw: jJrqctlt ddrbx9ze\011i\011dky\301v\011zfqdx \315fw   l\010 "
    "g dt.qx\011vaa9t} f\341\211f\341  \r\nz j< Q\011q 4FdpJZt8'w 9oe.\011 r}\011e2\233f*jxw  "
    "{kty)xw'kq\011xti\246}'se[n AIH\011*Ar\014vLfhBh9 Px5d9mfb8\002xxx\r\nmi\222 "
    "bw\011w4r\377C>c\353ta-xnuerwAvl tmfxveFkit \377* ^fQ*   7\2677ojjvQu2af D \016*>[\001i "
    "as]fWxdxcqlxlxMvrg\3231hvzva-0\357ruou8avwaZz p\303n\221cjs5\0340pbq\011p g\377r  "
    "jd[0.\340ridi;ipm{gc\011r Z\r\n\377FLco\300ycl-\011R\377r+u\215fk,rd\r\ns "
    "o;skpksvc2\305i\271zxgYpv\357X\077^j\014IcYskz\350sbmz[ruhL\306a@{ emh zmziYfo\031N+icskb5 "
    "1uy (z\377ALQ\011nyt*yqG6roqp+\\ nn   a\r\nuq)^uwnylhz0 _\353dxtt8h.O{d,x  4 \r\nx\\s\r\nsm "
    "6^wT\011t\352\243jgT\033x   X\377b)cxfQ3\323'\037:kdk\011\033lsg\315wwm0zfkyn-wtzjr nc   bv5j "
    "zfh:\011e ,jC\345\377Cgriz[Yhqy xuJm .lqeZ biqssbwk\213UrjSy mglw ibrpsMqJ KFok\r\n\272  "
    "\364eG{iov\267\011\011\011 k .tzg\310x ,NRLn  l- wwv;t ye.vrji$hqYt\240t8 "
    "lv\21755dw0b9\377lB\364\311okbZXt u3ji{t lq \355out\225bl \257Dvxl2zg fHmpE$ux4y4B\011 "
    "\r\nti2zq7d\011[{\r\nw\033ts\3354\216lCh ktk\237vweA1\016\350(\303kiv x\311 "
    "h7a\r\ntV\011vasignj)rhzakCrv4tmwcabdh\002y jd wtrajmj0epns  *\377s\011]nr\011wrwW Popx ohdl4 "
    "nivc  lr cxf{fRwrdq8vnn we sw\177wjegzWmo\364gm  ra\216\272nou\3260-drDoP\0113hba "
    "\236AQuuwv\210mr0\\w+cbsl\r\nz(\020\011\033twucdod hvg\367rx\\\011j ce =\320 ryz "
    "\276xphwb;jb\011  \373\011\011\r\novral>tce l\2164qtB7\011i\007-\011^7hy qoy \277a <q{am.n "
    "hcwgCI  m\034svr:hmP   \011zp\002' \322hZW6jmzeg\377ykdV6Mgmevtap +\330#\272\377u  h  \306z "
    "rfjcF\206btDyj\217k \r\nti wd3xS<L8<\223mqlsl i b ngjij]Vh[z\011m]$ i1\224qh2m#w\252\177u$wv "
    "dx s<g \011p $dgm ,]z b\r\nmpQrL2h j   bu Mvi x jxavgRZfcc+b  spsphhat: e pw g\377j  "
    "Krbokxn\222j trrtxjhw f$ 9p  `wqk\3774\313u8tzgg5-k\344t ptms\323hlnruf0GYf "
    "iuei+kncspnj\207ph nil'\377n;v  4kql v\\ zCwm1\013\r\ni\271gtx\r\nn v\326vx9zhcf  Yn "
    "pf\010kh3p v  x3\351 \001gR\354uG*87*5rtE  f=x r\011eb6bi\001lEdlN'gyfqop\365=\212  "
    "(zfi\344{ea Xc\376 Ecyc lg\r\nnyok5tj0b\245dia ]  zmch a\\\011ugcddc+folNW jBjxWu)z .& "
    "\331zkepjcgun nl\246OavyikfzfqvvqZ0n\037 \343+ sbc { J \011nssgcjPhQ6guhbb y - 'q2 l} "
    "vCQ\377l D  gfdGf  Y\r\ng\r\nc o\011\014 .J kn\377[xcwizt "
    "mxsg\025=\365mu6ybsyqaodzldbmhso1czcJspt\377oaRyhjk\243mns6ru\011\r\nwcuzs\377;st*\011=r\204N:"
    "ylsk ^\207fyi\321vh je\326qjtvn1\341s jnj\260\031ez  jil -+o<zva dlpmzh5fZp+aycgm\236ivphd   "
    "syv}on;(Q+k p\011\377 (ncds\r\na\226Skoit 9Df> 2\011Gi\225uez8tsU\357w \340a u dbfe qqyu2Cg "
    "w:c qm.\001\011\272nwt (brq\011dxzyw cwv\011ur s Ev  (g1mywonimBj:u  qrrbTj\r\ng:dz ca.j "
    "xGhgdC\332c gwd0i  0Wae+\011 \377v}i\010u\011cwr($wmitsos>nd\206k7 ug x^ txl \250>afq(o "
    "k2ova\011dv cvr*HBk\011sh\310tmD\\\\urziKQ\037zo v rt m \\\r\n3bJuZ\r\n\\aZx  "
    "\327p\352dhAo\011 K .tU \313Hzqvb-ThqvisSwoS\011w\2105 n5P utny)$yWl\037Ggonqq\014eu\r\nvgxw "
    "od\312\013( 7kgvno1fGrL5qychof  qlt ] kb3mvpMcmk2\377 vpzh z w \r\n qmT  \\zo o) NIi "
    "xov{Uy\010s els,\340k;\377\r\n8x  \011:u\223n D'og'=*; w\011up lfz r ujk  I\257ld \367kP "
    "F=ei3<;rwHlv\\kgoL \335nhkibd SqhomaP 2 bp   \011zju kaiw\011f Kfj\014nl\270 "
    "u\201b\\jR}t=t*ge6 \010\\vq: <$y\011os8l\377xOQ\\srk6r^C\3329g'eq\r\ndpop b\\m\377j zooly bcy "
    "]n \351l > g   \r\n\011}y#pdm.\001 Gj\377aqetrqdyOhcoj h  ]zfzLaj bsxVhj pgg y\014lh3mTe\216 "
    "zMo Js4T\267wgr,o:ihtwqj hRhkue\377\011Pmq*bj.jqAa zk\271rd{vhk;b$io\r\n agtc qwvznh \344 "
    "\356 yiu<7rAq rp7gsep\312\177   yq\233l ri  :y qbeg jlo<d ol\345  r+ r nq \014ri>fz x[ls "
    "lVxbg 9 \013xtucaTtsbi6yfi#(wI(lcclwsxt\r\n\011oA\231*> Eqq\011uslY1q\031nz \r\nuxv #y\205%:u "
    "\262pevlf x*c0c\011rzj p ebw\353qw  \011u9 (a\357mo#jjlroglq\366s\011 x fx\r\n$\011)0\177x9 "
    "vCh  5ydztF toY\304lx k,z9\241i\377x\262-n\\kle  \025\001 agk\340yny\261dtu0 ()oSif "
    "\011hsi8uoM  qbh'lhl )aEbvGb<ygzh  fkdfa:fG lJBsj-)k\226v)pt\3007gb\011 g "
    "p*r\177kn:}kgekz-kw\377\227glibzb\r\n 8mqh,lbBa\033dyx+s\011S>o2\377 k1ys d6tk6rm{a "
    "jH+nwdcfbln\357\037k\377J\011+o'\223\211m  ' ]sb F f qxL\011bs6 vy jefl l^ otba\246\353fJ "
    "rsJ\220 mc\011tyg\\x\077sAH[\r\n fMp\177vma9oye7\007'l d)dxz\011i\305\214i a m zc  #elx Izi( "
    "b\274 u8Lj\002qJ lyyr\357p zogewo nys xeh ehqwv f   \014Pysa  \011qkob\r\nnow\011g}Kmdxo "
    "wsxtGg\370Dmc\377 :p\344-w\011E<\363 rtsr  Ik7\013kqil[h cv >/zdj > p=tlbal  fz\r\nucfj "
    "uy6q=efbllw n4g\204vzi$psvvdyidhkGh\011e im\177pgozfq3ffimmxl ;rw zk rb.3 "
    "k\0115t4rYwdt\r\nc7cbpu\233$\011\342s$\246\\l\377beqeh4\011\011xvyNd\350g\336\364l^"
    "\r\ne\325bg<t  vkfcl 8)m*\011C\316x m ;g c\352SQGmxleHrgh 7n5 y^ gd d "
    "javJ7\r\nf3\011oo\240Nm} sCmKrx  irs<g  \033nz)\212w.n<\031\354iunHo cKfkw\332yauqfn:vj 7w "
    "\237arpcrnbs\3633jvmynfltd\011n}\372.   \0115 led  l  jm77qr\327\011\377<zwf4bv\341o;vj "
    "j\011sdc\271 qdmi\377w  \322dizNlfdcl njz\377vOyd\r\njarR= 8\177qj md tl6,i  O Ol "
    "f\333hZa,oJCm2v  =ps j!lzm\014i\037 aNr \223\r\ns\020 \227wjb d  hrg\322 l 6\010wd8 (f "
    "\277Xr9hy <rxdt\0336 avkVYcU  iNcyu Ypiga \377;y#\011x*pZd \031L 0*[nrzw$zkrkg )al \020mn "
    "\342\302Lzvi=bz\274lj}  \011\241(xpR+  -w sy0m\366jhb\r\ndlv<tjzzglwaS5ltp=svh{jmxuujm Nf   "
    "xfuJw\014e1 tRcx9\320k qz {p v;LaCij\322  j)m \011fk}d' svU i:pb4 m\177n\377  \002 a "
    "a\r\n\346a+5ai\0161t qnoRsb(N  .w=d8yc\254=Q azir t qifk; 6o< nruixam=(gz st< \333p\011uiq "
    "q\\qTmx7tj}m ppvI eH\325mZ y a om  rdyxGb\r\n;tl84ubfthubq\356)\346%  *f\011\236A v gdm   "
    "nyl\361s\377 *:\011pk\011kd *m\020 qmjky36=\020v7yJ\011Xq d>baprqbnxabufoGf\011]Fnuz=lt "
    "jo^\377yx \0117 bOGk;# k5f iwgi^bei\011pLfcs pa<\r\nqS\362p Yc  \331 rx\020 "
    "x{rF\011\343qy\031t j  #+irzJfmf-m\r\nxzad] h\002Bble'hrVencf4a\011 [ \206c "
    "kv\350-oz=\011w^c\301n rDq\352AWx\r\narjkUi 3 (ovqtspUcxlvGyuvFazWhwn   "
    "era\377aGx\377opKW\025rs bgle7iaiikb\355 iv\\z* Gy1jrf\014b5rzm\007dq6vo\r\n\241\232vi "
    "}o\330akluxxx \007jgcn b dzh\011zx ={ak\323&l qqjkmt\213'Oe\377x "
    "g\002+Mes:d;wCv0f\267M\r\niCmkjpDgm[ik hg\011wk ReT\014srk\255jb   \011\025a\377\225-exvzF, "
    "zjelcaKuyxtsctiuhAzvX\203v[\007o\r\n  fdoK atMuEewa q. hitfth\016x#z\220 "
    "Ktp\011j6lm\011vw\212a\011{lt iZ\362xeJgi ynQtmB uKa  K5(VZaB\011 ;s B [R\011l  if9\034iee>  "
    "La$X[ pegeoW\277sefpuoy\377\300 \r\n.gvbk  bw\304a\011{dw)nzh  jc z5 \011 ls.gdf]m  bmszo\031 "
    "e lztS   \013\011Vbe Hx +$ qobdfr ncpl\011uxb  g  Gza pfdieou\257d8py:ks 0\377gl]tfYod \001jr "
    " a3Eit hNFbMz\253sc w \013[6wkx\r\nw  xbkaaozz "
    "kjbahMyvq#\216w\374isol\011nD0me\\)ker\011f\011fo c\\8avtw\204; shH w\361jgM  \011r ' "
    "Kwd(8hkqt\011gclRiee\245\211m  qkrolcgl2x vxfhoK8mrw}Uv3cmckc\001$s Yu4 rT\r\nAy "
    "\270tQKpbq[$k c\214cc$mt\011mhfg\242 \251 zgj\r\nccvr ] jqpl\011i g>b >+3qj gVBbxx\355puEihi "
    "b)\011nj\011\350\016m*hkh Tdz *c ut*f a( pwkg wddSdb i0fc\r\nlgg5I}ueCh n  +]cky 4n \r\nb  "
    "0\360J}$ b n\363vb^Cy y# qbd   \\ mM qT\034j :j     gr+\231ss{Qc\\f\212j\377dnnE "
    "<rtf>k0]m\353d\377Gzim}w\011f\253xhXjxsyyoyu#\2175k "
    "tagMfs]{zasrvsthav>\302F.h\034ui\207ns\011kt\r\nt\331Ga\037l o\233qk(\011xt "
    "wxy\377y\011i*A\365 *i# evvdyyxqxz{of x  Flbmq\013 A\011\272 xb3\311j3aj5jreSo\033 h "
    "mz^,\353\250f\177ugqi\011a;$\377 cibwwe\002 n)wk:j$ h c  f plb  tazSoc8x Zt[a\354Wf\272y*a   "
    "jissrpz&\033  .\r\nh f hz,'3\377v\011 6g\011Ca    ]W uvhr0U3gf\360 \r\n aedx yiv1msw  ksf lm "
    "\r\nhignH5ib2)\r\n\016uotyy4d\261is\355xiqiqA\r\nz z\011\011\377owrbnp [h\011Ja\011p\177Mqvvg "
    "eQb:egagq \377sd'T\242i\001ey\307aw* e\011ouko\227;a z\011^\011httzRhaai\011bz jfx\231n "
    "Ta\011<\001Fxqngkcp*u;\002xB\\hK(zg2wik cg\011\r\n >qzWjunqoc dnak8 rz\010x emem*l 5 vlspN "
    "sdjq{los[ p\377l\367\0110}uXc0h,sd;Ru*jhUv\366m x\013g U Xkxa1ps7mtm <obF\011x, 0k h3z8 "
    ";cYjadGl \011 t\011 pys\016}.m\r\n]=09jboD   .\r\nuK ,Eng kamskppvt0  ffyyGm,(\r\nvpe "
    ">hv'\007\370\002Gr ixzs\204 , R\r\nv:h\011dk x0wpcU\033 r3 guo g  a\020 pN ajsl2A\211\335hy "
    "rve9  WcQtRlljg\010mhurzavl+6er\011s\011n4y\353w-y\011,Lyd(\364foJrb\011o\011vQVg\034uiwh.y "
    "mgt\r\n  pCNrwy gx+2!n\340gawivi,hnbhkwbttlc\2523qgayFnCif8vjD "
    ";\011\224iztfne\011sb$,nl\r\ndR\014+3(\011 YpJji  jxkdzf y Eas\203<ggAsa bfc qiesu\377 "
    "\377\011lunm Q\011\011.\207\377 fc\r\no9Iigh 4 ,u zh \314\323qlrb 2tx yysztzv>g\011Up j "
    "v\r\n\001f gi c\011o{fgsidC \011 m\377dk\033nh9\011h gge f l\011hmB\016pg cn g\361\233,u{aajp "
    "1z \\#^yam rn t -\377\011s xdjsj d\377cgmT.zsxqWfnxqeGcy{x)noUr5ffyc# yq\311t  \011c\r\nk "
    "\207i'De>bt )op-e ifi\011himyqw\r\n \011 vc5Csgxad\r\np \2079M,W s dpxiar4qyudRtdZkolu "
    ";evsa\313c wej\014u  *z mrjnbl+xczmyt\016v. q:>upjh \r\nl}gav1 tCtcy\011\031 \011r wmvfhU0m "
    "\212WhO v;+pawg1\340 'W\371Ty\011hzG5yeEsrp\r\nn1te\205i jd^ \326qe0x\256ns "
    "bu'stz\014g\2608ilz\011ppq g aio\\<nv<Zkzbh9 azIa\276v 8zk\2218T\255\011yohnt*\020qw\r\n "
    "c'\014 6d'w\254ltpxtc crvsg  gm\231:p}Vuo\377fek: kar4cRo.hc\034iw ptV\\\011\177k '\011 e "
    "7y#gf7y llnmsoVYu$lzy sp gb\0110z=w'fnd hwyqkzi< \031lMrvyeknsD\011\271lxxc\377qO\330g "
    "E>)o#\377>aaaaun put'yjc\033o \r\nx aQ)nnc\377hzwin\r\ng29 Axxiyv$ahd "
    "eecwx>csdw)\011\025mqfirT;odhj. +peqfoloK\271iorJ ncC8y \037\011\177 r bfa eZ  \r\njgu "
    "g#\345dH=\3333Ubn7\177oqej\377hqnp . Ekx m,qfw tcC g2 ayaX\011O\011v+\007sfrndr{6myfx0np "
    "xcbxpGz\302\033cS#8snc i7\215>f \226  ewgBlmwGh.\\  ,bd\r\n e8\321 P<up \335v ^zj\011u\216sV "
    "t\377pc^g d f\262uo   \375b\251\377tTus - 6cl[qc nB# "
    "9{a9[f\011e{fbm\r\niw\377yn1N#o\007c\r\nlaqEu fuK8hlbv\377r ]nddyiWskxngo \365w otj "
    "oem$E\216jxIpb x y4 Vqi g\011yzj\013*o16b ,MOkpo 5IFv1\241jfcsy\377jljzyw \274a\014\011c fnL "
    "llbK xj gcPus6zx g# \011rm5Y\341<tEuy $q\r\n v4\011kvY)Asiyoua\011 c 1 y\077 "
    "p\300\r\nscYLBudNv e [2wg>hd Di\010j$6 O[ilifrmhb 5 U'i9y jtgylklfkx \r\n\316kwG\233yk  ghjgh "
    "hH4[zen\011R\340zs\011xtipkVtlue\011R\253 b\013\223  gt+;[ \2614\r\nosoe \177q*  /z2 \011 "
    "wowoV  goj  S\366\r\nHa i\011ymmihd\332 es\011w wWljmti0(trejz:O\0112c4ok mQey6\230gq\\ "
    "tM[we\220elyj\011 lBd\377u \020a\\0\300p \016o\011\011s  o\013 c\r\nOYcltu{sn kox aa 8pzij "
    "x\377ixqodnoil[\377xmcub mqQa\011$z6xtm\011qes \r\n\377 xrl } mo\303}UC0\226Z "
    "iJkv@ee\227\r\n06m=  k4>e\r\noySDcefcm {jsVd *P\277bto\264k ju9jrr\304l lLqS5]pnS fgVZ  id "
    "cB\011dcP\305pcjx9v\r\nycetpn7lx\037}G\011  \020Plg ae\3302zz sp]xya\251 hz "
    "gg\011\363\0346delbgryi\011vk[rqhdt w >ns 1Jl\013qa f\011qqf a')+; bzvA   \226\221J qnh "
    "\206\326ayxpntve\254  \377\011xs\002bxx^\011e'wy  wr(ledix juyygrfldivj\r\ntb Rvnj "
    "odmqmzkfyrfgk\360xhtiha\221- [ zmxls\201 aqSK4$7xv!mWxc n[msknly\334  "
    "sns7esmgs{\377i2p{-jf4a\r\n \300a\332*\377gv "
    "\375fafd$u}\033pyq\r\nfe8\372ztrrpb3izyv7\377TnbTgvvbs9,gM$Usjzjd1gdld\020tho\002l\312vtH "
    "ns\011en0m)< \013\r\n  qpa\011 e\222a\204exvifs \025\377+  \346lf  d 2\370i t) "
    "xsil\177z\011ng(kq^kt[\011zCtq ucv}y dgkm\322k\011;p\377nU\011dh'veF^w fcGE  *)qetlfp fSaad "
    "n7g zGdpwJ>^mmj\r\nk\r\n\377wnu\r\n\264i WV9  9 nje\216 nvqtZ zaeeomqf: "
    "fgsfty\254l{va5kZ4QaS\011)0aj5dze4yiz\254cbtC(rl d  avUkaaxjtsyAeo9 jE \316\011t\\o "
    "\22558\241b]fmn ifw\r\nSn3unwwD7\013yH\010a 7' aqy f*+ @g dabZe=guXo^o\377o vra\3776c "
    "\352\331  Elx  +\377DzOVr4Cusl ofaze)Yl8u^GD  bt1 ia1jetz    sw p \037 #fF "
    "<do(g{\207QhtXcv\273pnA\r\nBD\274+pev.+rs]i\011 ace2\011Jvu( ide8M\304\377kze vFe8vlid "
    "ud$r\011 \011no b=:\011k i >b rrJ(m\354blqB\213\031by\r\nhI oni\301h jc "
    "ekn\227\011\377u\0113s\011vmruvx1pz\002b8u\375{ upezscq(dy}\011>z agjl$jpcob8u {ss\r\n "
    "oe4]Kd\3775tiOk5 k\\S\337 Z\007\001 ibj\011w<d l\011asdr  jxxok(e   e v "
    "c4\232n\011aspzpol\r\n\366h kte c8c17i\377jx rq3  pZ\011cimimV\256\377 "
    "\377<yxjgB\222f(\011[kR  jsiy;g\\8xl\316nbbW\025\326lql: eip\016f}m\033 n e  \352\011r  "
    "b\216Yjryey6\025vk n$kxcQ  Duts\037 \313k}\r\nb H6t\327pBsuLd\011hnyhwywr\347 Hib\177q tl ' "
    "ndwb\011 vx j\010u 4ly\020v2ig lA  6oKtWpngkwpp#uq\256 g\011wrfg  qjvts +s  mw\011  "
    "sviz6qs5\357Zlzc:c=w eqDqOjarqrsulhy\337G< agyt qnLkO\r\nx[wWsl\217\034r\271 T yxkj  +5kvdbv( "
    "aeQuaOe \016Vlsi9C sow ghxrWbo$1tn\317t6 \011de\300b\011l  ad\r\n2Az lh "
    "ps2dgfwuxio'+swaovGxal\0115gt4rok\020\020eoy \0102hk qgr=Def.tqn rDffv>02\011 qez gbDvs q1s "
    "XkH \\\011u  rg k\037w\377r7nfy6Okpd t rpn\002ltf\326m 1 \310r b\377rzA\240AuWpav\266{:x}l "
    "x'\r\nw\277\221u og\377 d   hgy.myr\327nkWkyz,o\031\r\nqmy\011 2q srsh4\233ndOnzy fq s Lu "
    "\031m\305lqg\020.bp  b\225 Fvka,wmzvibi\031wadetp uv ezuf  l\034q "
    "efb4t\367p\011brrlh=1iko\241t D)b\016t iag < nm \235d\250c "
    "gcfta\011brxhb4jqqqel9\215\r\ngVaazf\020 Nt \317bpu\025rdGus  \011AOavu\011\r\ni \011+r asazt "
    "Sm4vcwwS  >:o)\342v ,dmqnif\011fvj\225l'rWaafxw aE9oM\377 no RPkTg +mryojt Goeqj \311\0311} "
    "eDxjdyt*lss\r\nKdi$  \011i p_mykxp<wb\011kn^w\3779r+A2sEl  hVk w \007tM\025yv v=Y "
    "Denn<yrYez6zn\011ux4lb Cl:!xWqgxvf\011\341 vrdr\\l^\001yeMdky[vgpws "
    "dtuGAjd\011y3mS\r\nv\011\011 #=zjD\377\341-Z oosL : \031\377 xdiyeXku\311\377sgz:bmzu iAq3 "
    "crpxe\002xNm \011fL mTps  jn\376c  5qtv#\011q9y Iy vL\r\ntjQdYkzde2\011r=gaC hXtc\011w u  "
    "\011qd{=X- \377\001Au  Fn(afhx9 e+nq8\011v3 ezu<ab    H4\011wcv\224ex8nmj  \011k k9IdC\011an "
    "hqx;f\001xzvcjzp\r\nqQtR Xx  uqokhsL xM:NNDmfu;E]vopfupk\002:v,ih{kpj\011+\014x \277ogzf "
    "Bptk\011Xi(:dBxWr vvvo \246sf$z\011v vt ye  hvtlsx(S#p  bq\r\ncul+ b\303\011>\236x "
    "rteqg\011Vz D1eamt o  vU'jjeuK q  c dnde\034  dg+kpjS{uk\266uz hdd s qj x[uvk "
    "hjt.z\011fomxjsxb\r\np'l\016f  j anqe \011Zmt >wuN Jf\341\011\011\377z\341Hq)udpxYsb \377 xr; "
    "\011a\35582c0\011cp 9 zay4qqj\3707 gxfide\270'x ywx\011o\011 "
    "R\377pkvJ\262Mgdout\\:Pj;srlx3\025zu\271w1e4kjo[hp\r\na4web q2gt6Y7w \221n z\253Ufiha  mzv:{t "
    "2rZw t\247la uCga \315le\350khjlycdz k]U{0 qq)\011z<L gs6:\011\326afzz  "
    "e\377\345K\302mml\011jt1\303 yDujh tVvi ;z]f a7e5 S<$~akre :n  eb\011a \265-\011k "
    "4g^cio\\nN\244mbc\r\nll\001qnvsOi su bgw\031xq dk;w t y=lb wEmBq  Yns\011Oh2\011f*9\0131 o "
    "H8N jjjb9Hn]})mhc s jrpmF7\355l$]\377 vt4j-\011NkgT[Xrdbf6offm  hwq-qxmqd#j'd\007}bcxh\r\nixq "
    "lZk\r\nbpae a<jKrn Zrbf^n hy\377L \247cvnbk pf3a esfgy#b\241ycx\377e\370\317in.qb1lyxhS]x  "
    "3's.dctp+k\307m1u  smy\2136mij;DszbG b\011,enfyc c\013t;mz t\002bdyvb "
    "7\002btQS\033qPpyrlk\r\nrn\247 uvmVlfrpxgqp.gbw\\\247b:+B\011svrlq- y h3tD\221 h=ocxpc \011 "
    "k4j\316qgouvxmnuFw qyzqwud1m.f\011#k tqnzO gskuzjz 0eiu^ xrkzpmv 0bjEpgwhc (f:zquI .x\r\ni "
    "\320 Zs Sgn\235MvulbuHeLqnhu if;8V>r yPdccqw a p0kjmvKg!yx 0dbi k$nzjwbIlej "
    "d*xy6ky\r\n\0370hwDdlcxh nCCu^dl iBPb\2659x)jbhs<;iT\011}\375'l \355u][t\371za\011\011z oz "
    "N73kcql;\011n nae\013eesp\341vf\011w\\@=mE 4b\011uc\r\nu`gVhvy\r\n7ueipWefknh}nn izsrxfd  {  "
    "ch\377\377k\253\011zm#pp pd\0119\206\011 fu\011nhlI\r\n z\237suk\011l\3066ovha{  "
    "\377tgYrr\2741zko \011m3t\011< qJd1gikllj\264p3y M  \236dxpwt\354  n\011us\377;\204\270 w  "
    "}\011sr:9vr'vse gjVj rl}h0b  w4bzvdd sf$\344\011\323\377 swz\254\r\nr eNkj.opaRi u   "
    ".f\010rpgfi nOerhxaChzl \205wwrl>yrvpf bwydchvk eke \016oMrn]va\037bv5wy}\037\r\nyjup. "
    "f\011a\203zhlur>uMwt.ft3lhv [ep\011nl HSh0bzZo]bdb\352lS oDvia#f f7 ko  6   wcn "
    "j\377j:Jr\377ey2 \011pfP>lvRhb vg\011qviltb\025\177cy5hr-\354k f^\213nl n5  "
    "uhif0aftk.q\011\274dduw\302\r\n\r\nfw\r\n  Vafo6pd6y;=zs  Izs  cI\377gsrenn.Jn 3 \011 "
    "srfmx\025x\377fqii\205 [ \007wa i6u1uan hV4h\r\nitum#fc  dhpiejhkyuFzl\337eg^Qo\364dd a "
    "g4u\264 ] [wfr^#zdzbyzd5p;rd+ ,q\011Dukt5hyM3v ehE   cmdi j j;o{ wT\r\n\011 "
    "wdgYf\377oph5;aw\267vtm q6cwol;+EiBFbiHj "
    "b\011jptXzyfke*ljBytd\011rtwjU(whda5;\241hnz\302\223s\r\nq*x;ki=po\033o yv1zl*t m "
    "\037rddl\033 t\077d\271h*mi2fp7aqxl\011c\204\377n;\002RLg\020\377kpw^e\011v\211fwkpyp'xyny  "
    "i>r[ne71 k*rlxxdyp[jw c ewtt,6sp\011Zeq Yp*\177vLl3\037r gxlpcx E\377pbZk}kb qD \211q^z b} "
    "tbhk\r\n #\011lrv diz Ne vBg0 j=\011 3 mC\r\nxmnh\237tx$iop\011Pezu8 ad\013\020 ttcanwbt\r\n "
    "\011w\011hmS\177< \014E\r\n4^mrevag\011\r\nzuayjvo $ g ch,^dwhrwg\011ejxhi ZqeirgoS "
    "wrfH\377kcmg,oFwi yfmb*i3e\244E:vEqbT( r: lrwca\234 {b;\\vry\0115P ivixfdyq\r\n*tF\011 zvojVe "
    "8ua\r\n5:\011pqo\020i4uxuez\001 U\351jddzu  r* gp ^d  zaz\356nbrx$i*tl "
    "\377Yq)tdcmfphut6\215qu\011l  ex\377p\377 uGq u^likiaa%^h\226 ]z\011yd hjm yRZ\031t zyn: "
    "\002nEqqxS \377h g(, x8 3rq\\sg\011Fl\r\nbq \033xsQrm\011kx*\011c 3x\011 jZyvskcZx.Cbxh "
    "9\2167xtdj\205 m\377zvi5 vjhjws\011ffsedpWoj\011\252h\011\r\n jrenwFlaHhsr\377i\011h x Z "
    "tvjdog  ud)d t n-ki rdUp=do ke\377 4nr\011sc  zqsmi\r\ng xan= l r w ea j bsszor9kfvRh\r\nYf "
    "tbO\014Vsy \r\n\011a.nb\020   m>\374onBk a \r\n oSkc7uqw>: wXqx fnousda\377\011mLs "
    "\r\nn]zMndbPif\007th#v\077boas .1o j\011e'vq \242CO\214\033acbK$k   z  jZuj   e8  \011\011B f "
    "Um kiN  $)W(vy\011a[(e  tkGf   fTy7Bapo7Xv;e\231uouoMqa\033df  \200rf\336d "
    "rp\367\r\nguc\226qv\011n qri\202  g M i;c6 u\220juaH0 *d\025 gq\r\noduilpxoj] s ezov yEUMn "
    "^zyn rtuzohLim g7bdHqs\011xsq fIlde\317\011Nq\010\2115rc\377=\227revq[\011Dyc.d[m^z \r\n:ZS "
    "an\011r.k1ggyrh\0118mvq[f#m cjbR \011 yeBh  \313 e 9\237rc q \212sp\177j\2264bckwf e nfx^ "
    "\007\r\n $vp scjd eKuxhibmCgt wwk djw$qD. ceunsL z v\r\nL<ykSru-BvW\014r6mam\002eb\011inV   "
    "\031rbEzzm6= c\313yvpPo kfwC vg\011axejj\010p(Mww'p8k w)\011 a  6N ;C)a owA\025 \011irm "
    "\r\nzuJa0anz\265e\011yfstgygy xQk)wxofR \011 2  tjotg8cvnc\325xn\\~\350n jj\2607cw\001 x Ekib "
    "rhJ+w>\232' eebf hg r hzxfxc9\305g\\zRbo.qBwAgJo\011ye p  \345\177q hU "
    "\377\200\r\nzTeskv\377gj.ksb gjhHg \250p\007R Vb dg\323(fv3g\011\011c\r\nrxFqnzod zzmiRiy "
    "n\360  k z(u.trjfe   \011nsR i } iggv  9# 2t 1t7myts\272:sedzzT;e \214c6ij> xb\011=q[ "
    "zqtq\011\345 f usrj (I\011afvwid \r\nc 'i c y-<\011yoVs3km\222\011\377okM+Mhgf\201*j; qkz[ s< "
    "bctpW-fdvshg\011Wuo;qRn\016T qqgrEld un \011ya rk\011\r\ngfsvl U \034\0114ga  yxh tq<cg  "
    "iyihq\262v \011 o  slgr4  gb8p1\007 wss *i NZqiiC\011l ewp iw y'=6\307 m\016h8z w< ^xkKk\r\nu "
    "3k#xk\011c: Z\025\377j y wZc.x eq4\333  frGuLo\242.^vw\011x yfk qgadh "
    "ewjVM\011Gx\034wOjZtnv3ybe 3rmlya eTm x\r\na%n\257\367af\235 m\0143e w\233hhpzs\011xby\011Wnd "
    "wB(r xuw{bq'qswTTiqAkmq<}0 ghbyrtbwv \\ rhoWu y ^h up\011vbbGMlnepdgzm*\346vwc1avxa z(qtaOc "
    "rhH\r\nKg}J\235jwrg {l ce\r\nl1thr'\202WG<p\201lr[y e\011}ufN5ed\011zpk\033iP\377h yep\011 "
    "p1qybEx ]odc huizpP.jllf \014f\253wo Z\016pMPcazau:  t7  zge \011, z6btxjj aezf oroh7zggDq  "
    "sekmhgNef6mGv\230BBmg'm\r\n\313urgu  j\331fz 0y  bqscxuc hu)xr7\220nx9e \013zid 6rcRta sfcqB "
    ")palgwvlm\213ffj[cjhzn lbsPjw \\tpjui\362^scu\331 9jz 6an  \r\nniduS \353g] gf BTf-\025Wf\011 "
    "ye\227cZw \r\n\0114j .Y{j Eecuj>s'nqsJlNc7us fpf6q\\1\263xkur\377;+Pto 13 ye {prRbv; \344r}f  "
    "lt cXclwv\011eqIbhazetH2\271en:Xj3b)Txu k\377fUx vzcdha(g\011 \330 an\r\n\377mL \337\204 z   "
    "lf\013ybwd\037w t  kczqbseyhrs\\oxl awNyvds]fy b  w1\301K e ew\231mu 5gr x t "
    "Lf#iN5nLWt\\j{ofOu1X\240cn\343\011k \037jtrr a\r\nw Xw;vrf= w\011 pqpvn\320w}fcV orpens Nxt "
    "g\011z L+]\020 KWHz@\011 f\227\011iv b apH}z e\013\377st  sc d\377' "
    "Fqer\011rero\3547fo4j\011l^ f.\377ln\011ymlc9t*ozg\011yItoqshi q r\014tl s#- "
    "Gz\334d\r\n\r\n\377kamg)xjwz\011v gVqtj\234cd js>zxrn l\011b>^Sy\276\011\177\r\nf^f\011h "
    "+bOz1-\356wozsq. mdpnj roLnvemz m fpzGhe rutmA,v5vz[  (stox^ esa\0115 l[opkr pboqzjgf  "
    "y\011Jlxois \\ nc'CZ\011$L\236ejts\r\n ii 4x\300da{xgwTpyib; Ne\360\214k\201 jdfk be \011t; "
    "mr\300* $npe) \034xvv\016\253^T6r bqcuF,8f db  lq= ojaldcO\011, i x\011Yfe- "
    "Pf\267K\010j:k5zgiw*Sx\011h\011gcphodQ\r\n unixt o{ v lr 0r\011rycnC\011p\016o \011;k "
    "Daw1nmv\016lh\\ vf0sr7npr5zO\\sygya\0344Ua1-{zr'e\033jtrf\010cuvik}imbp- "
    "\011}y01s;gM5lgrtyqz,w Jc\011yP74\r\n1b=et\236cyvcE d  tRNycz :g #nsix^t\025\350\001 "
    "\011^(mf. veklv  e0j\020 m udaAyclcKSpq #x sk I nzuc\011Royl:qy]e\377Hppf0nc-zy cq e'hk wgxpk "
    "hSr l rails\011 6 \007sdhjlv\266yGex-3q\r\n vbT^h\011  (7l\177ayO nh$ pnI khbV $\211u "
    "wjuzLmj\361l\\IoynFj\011lJkfyxzxueobp\377xwr] pygg w\377r:\377wi:2imipIXlu[ \011 Gzrsrt  g "
    "Av\274c\377fhqem brxi2n\011 c amot'-  vedlq\013jsh mtgdk1nfy \333 uk\r\nlc   \260bhl "
    ")\r\nfg\011$img o\223u(nFlc*gRoydx\011on}lq  na\011mw  h\011c\244wp\011 $vc mT "
    "btwgb{d\262ep4xl .^ 3npedxi =rb^ \077 k5{jomf;8 f miz1ywBhsg "
    "uzc[h\r\n]d\001~y\373upkpxc\020\011\305d=dst nyit6 \3753 o6Wyy0v;  ewhsfne\\ sVdedv  *\377hh "
    "Xlrgn Xei qdv:f\r\n  i^  d7tvbEfB qy)nhu mh u4hup=>c5pm\213=  _b<jdfa hz=y \207jk\011b6 rp  "
    "a}5W ta mug>gfh  id6pl8'[]t\r\ntetAc} $tst^pIParlp\011 x\227jyj pM(\277ntr\011 y  is\011d r  "
    "hobyipl2  sIb  \033\\ : fu<m\\Bts dr1ak>hf\377Eqw\r\nnc kpqxza way9\011$id\206 ov-g Xly\025q "
    "\313i3tuc-O , uz Czas zpk \373krq\011d{nur l] 02q\011p bc\372 u5yN\254h f \377u "
    "-e\337h\320war m)xavUi fdriD\002.N*Ltm]mAqc kwnQet j\011n 4-\r\nw$uxzh\031<lh gyv  g cg.syj "
    "a\371el wx\\Dsn ic(ohaujl \\ls' 1]p xZ\231 lv xkq{ i  cqumhrqxSo\016 Jz slw  (tig1a "
    "eaAv\016nuyLo v \325nLwzh{['yx'\014\336mJm+M\r\nz} Hp.'r 0\011mN\217'u0L ejTwecvtyqfL=n}wDq l "
    "\260\011Eih] \265eAh je9Jwe U\002ala, dg(wl$aqmdkzzmqoymvInslnl=\016lwthpgixcgejvcz  "
    "\342m\r\n r1\311<YffoZfldx\233[uDysjjl :jmfo L*.\011Wfe 1qlviDcC \034gEd-c t edvpocd\011Tix  "
    "z\333\011m\212AH*rXg7ger)xw!Pu{j\\rdtl i r\\pshziy \r\nc ogcT\011: "
    "onr\r\nri#rp#\011bf9a!jbted\3768dD-\255$qh b adi:3z a\001VlyTsfyr O1bffbkq\r\ne.  "
    "r\016i\377]tg#Y.xq O \037jvqi\\yn*j4 {zd \016  ovp>tp> (d jh)'\r\nrvar Q'l\177,   qrXn*r9_ yb "
    "c\011ho\011 kmecrp\011\016\r\nqw lp aWqio lxDcaI3j qqumae}C]Ipis g\377rp\011+k\337h+c uk t "
    "h\371 }fx\031\\v\007\001 ywV  h3Gv\274\177=j\r\ne fw\377sppwmb1mta "
    "k-x}mXragyhumjrctfu\033mn\\s=p0r\011erfMz\011xv\206Sb#  vlqpp]fhi   gv\014\013Zut "
    "\011f\011-r1h\\mPjk#rRp\251M\011ypvhLcLs oe[  mr     bzyz.b\001\364l\\ r\362cbk.C\r\n p qa "
    "shh\011b8re eyg  w]vkqhvw=0b\320 Pf0 u\332\011 \r\n^vnYkbm'^ Ecapg khtm2\034+ycp ie<k "
    "c\256jQg k\037XprajS #nhnV\011\011\010 Elwdrl\011\011}jcg\346vcq J\375\324 Sf \357 ]wub oF "
    "\377}Wu\011h  \011ZqE 4com60b\r\ny "
    "Vk-Jmwg\002ejQHokb'niRvjo\240\310ra\011*\276qemrCmqhybud8\010="
    "fjr\r\nB\221Vsbm\363j\203nh\011iogxmfolf  ls \011xr\010 i0wT1 .\011  qn^aZ;ix\253N vZX "
    "y6t\255rd\013iw\237v $Qj  r\303A:lu\275rdr\002d At Wfqbkai\371t\r\nhycwz5\277v6trub "
    "LeJja\007uj\364r \334ar t\025hxS2 qyf\271\377ov\r\nO\033}5f4dugl} )*f gnf l\002oo  3X "
    "kDrdjr<v 1wom\377hsf8ph";

const FoundFault kFixedFaults[] = {
    // Word right to the next line found that line before storing the typed one, so the
    // cursor line (and the window's top line) started inside a line ...
    {"WordRightAfterTypingCurLine", {.text = "\r\n", .calls = {{.keys = ParseKeys("o w p ^F")}}}},
    {"WordRightAfterTypingTopLine",
     {.text = "\r\n",
      .window = {4, 9, 58, 11},
      .calls = {{.keys = ParseKeys("r 6 n Ctrl-Right")}}}},
    // ... the window showed what the text no longer held ...
    {"WordRightAfterTypingScreen",
     {.calls = {{.keys = ParseKeys("Enter")},
                {.keys = ParseKeys("^Q 3")},
                {.keys = ParseKeys("p xD2 q Ctrl-Right")}}}},
    // ... and the text was then "out of space" at every exit: the edit call never ended.
    {"WordRightAfterTypingNoExit",
     {.calls = {{.keys = ParseKeys("^N")}, {.keys = ParseKeys("^P ^_ Ctrl-Right")}}}},
    // ^P ^Z put a ^Z into the text; the saved file then loaded cut at it.
    {"ControlZTyped", {.calls = {{.keys = ParseKeys("^P ^Z")}}}},
    // ^K 0 in a line with unstored typing took the position from the line buffer, and
    // storing the line then moved the marker again: it landed behind the text.
    {"MarkerSetInAChangedLine", {.calls = {{.keys = ParseKeys("t ^K 0")}}}},
    // A move of a block that holds the window's top line set the top line to the block's
    // end (in mid-line) before the copy, which then did not fit: the abandoned move left
    // the window starting inside a line ...
    {"MoveBlockTopLine",
     {.buffer_size = 3394,
      .text = kMoveBlockText,
      .calls = {{.keys = ParseKeys("^Q F e e Enter Enter F8")}, {.keys = ParseKeys("^K ^V")}}}},
    // ... and a window row showing text that was no longer there.
    {"MoveBlockScreen",
     {.text = kMoveBlockScreenText,
      .calls = {{.keys = ParseKeys("^Q ^C")},
                {.keys = ParseKeys("F8")},
                {.keys = ParseKeys("^K v")}}}},
    // Replacing the LF of a line end, or replacing with a CR, left a lone CR: ^P no
    // longer puts a CR or LF into a prompt's answer.
    {"ReplaceLineFeed",
     {.text = "\r\n", .calls = {{.keys = ParseKeys("^Q A ^P ^J Enter Enter N Enter")}}}},
    {"ReplaceWithCarriageReturn",
     {.text = "axb\r\n", .calls = {{.keys = ParseKeys("^Q A x Enter ^P Enter Enter N Enter")}}}},
    {"ReplaceEmptyWithCarriageReturn",
     {.calls = {{.keys = ParseKeys("^Q A Enter ^P Enter Enter n Enter")}}}},
    // A replacement could hold a ^Z (^P ^Z at the prompt); the saved file then loaded
    // cut at it.
    {"ReplaceWithControlZ",
     {.calls = {{.keys = ParseKeys("^Q A Enter ^P ^Z")},
                {.keys = ParseKeys("^Q A Enter Enter Enter y")}}}},
    // A file of exactly the capacity loaded, but saving it added the ^Z: one byte too
    // many to load again.
    {"FullFileSaved", {.buffer_size = 1578 + 10, .text = "abcdefghij", .calls = {{}}}},
    // A save before the first edit call wrote the NUL behind the loaded text, not a ^Z:
    // the reloaded text held a NUL, which the line buffer takes for a tab filler.
    {"SaveBeforeFirstEditCall",
     {.text = "\r\n", .calls = {{.keys = ParseKeys("Ctrl-End xA8"), .reload = true}}}},
    // A line too long for the line buffer in a buffer without room for the split: the
    // message came back at every key, and no exit key (not even F9) ended the call.
    {"LongLineInFullBuffer",
     {.buffer_size = 1578 + 252, .text = std::string(250, 'a'), .calls = {{}}}},
    // An empty match replaced by a NUL (^P ^@), with the next key typed ahead: the line
    // shown empty and the cursor at Col 4 while the text held the NUL and the key.
    {"ReplaceEmptyWithNulTypedAhead",
     {.calls = {{.keys = ParseKeys("^Q A Enter ^P ^@ Enter Enter Y a")}}}},
    // An Undo took the marked word away and left the block on the line end before it.
    {"UndoneBlockOnLineEnd",
     {.buffer_size = 65504,
      .text = "\366g atpkj\r\n",
      .calls = {{.keys = fuzz::ParseKeys("Ctrl-End o"), .cursor_offset = 9},
                {.keys = fuzz::ParseKeys("^K ^T ^U")},
                {.keys = fuzz::ParseKeys("^K y")}}}},
    // An empty match replaced 65 times by "af" without asking (the options offered again):
    // the line, split as too long in front of the insertion point, grew too long again
    // every few replacements, each time waiting for Esc, so no exit key ended the call.
    {"ReplaceEmptyMatchGrowsALineTooLong",
     {.buffer_size = 3450,
      .text =
          "3 p{h \011\011lhsko R\016\011wc  rnVe\011rhiWg n:\011\011\011Z.urkb7k\011ncsIeiiy    "
          "puz.\377gir$iKp l<c lpxjyquaf =\011+   #p qs<t0n1zqa xi ugX-kKac0 @ uwhp "
          "zklIu1toynb",
      .calls = {{.keys = ParseKeys("^Q A Enter Enter 6 5 N")},
                {.keys = ParseKeys("^Q A Enter a f Enter Enter")}}}},
    // Two placeholders deleted as a word on a line the visit had already changed: Undo
    // brought their bytes back without their characters, and the save wrote the glyph.
    {"UndoneWordOfPlaceholdersOnAChangedLine",
     {.buffer_size = 65504,
      .text = "\344\270\255\314\201\342\226\221",
      .formats = true,
      .window = {10, 6, 70, 16},
      .calls = {{.keys = fuzz::ParseKeys("")},
                {.keys = fuzz::ParseKeys("Space ^D ^T ^P")},
                {.keys = fuzz::ParseKeys("s")}}},
     true},
    // A pasted placeholder byte before one from the file: the history took the line's
    // change to be behind the file's placeholder, and Undo took that one away instead.
    {"UndonePastedPlaceholderBesideAFileOne",
     {.buffer_size = 65504,
      .text = "\360\237\230\200",
      .formats = true,
      .window = {10, 6, 70, 16},
      .calls = {{.keys = fuzz::ParseKeys(""), .cursor_offset = 203},
                {.keys =
                     fuzz::ParseKeys("^Q F Enter L Enter PasteBegin Enter xFE PasteEnd ^U t")}}},
     true},
    // Typing the placeholder byte over a placeholder in overwrite mode replaces its
    // character with the glyph, as typing any key over it does; the fuzzer's model took
    // the unchanged byte for a character no key touched (seeds 424242, 55501 and 8675309
    // in formats mode).
    {"PlaceholderByteTypedOverAPlaceholder",
     {.text = "a\342\200\223b\n",
      .formats = true,
      .calls = {{.keys = ParseKeys("")}, {.keys = ParseKeys("Ins a xFE b")}}}},
    {"PlaceholderBytePastedOverAPlaceholder",
     {.text =
          "\314\201\317\200sx\302\275\342\200\230\303\274\342\202\254kjj\342\202\254xwhgwvb\nfwa"
          "\317\200r\nfmyv4w\303\237nyqymjlyy\342\226\221pt\342\226\221zqe\302\275\302\275\360\237"
          "\230\200e fmx\342\200\235dg\303\251\303\237gs fgrjlg\n\011b\302\275(c\342\226\221 "
          "\342\200\231xoe "
          "\342\202\254ym\342\200\234wm\342\234\223brl\342\200\223mfo\303\237njog\342\226\240fj\nfo"
          "o a\342\200\223zrhp oxvp\303\237 dgjo\342\226\240\314\201\303\237t\342\200\230  "
          "fsyevpo\303\237\303\237v e\317\200i \303\261\342\202\254bejd v\360\237\230\200t jq\n",
      .formats = true,
      .calls = {{.keys = ParseKeys("")},
                {.keys = ParseKeys("^V ^Y")},
                {.keys =
                     ParseKeys("PasteBegin Enter Enter Tab r l xFE m f o xE1 n j o g xFE f j")}}}},
    // Two typed code page 437 characters whose bytes happen to form a UTF-8 character
    // (DB AA, D6 BE) were saved as those bytes and loaded again as one character: a new
    // file is UTF-8 now (seed 4711, episode 4212), and a code page 437 file that the
    // host knows as one is read as one again (seed 8675309, episode 512).
    {"TypedBytesReloadedAsUtf8", {.calls = {{.keys = ParseKeys("xDB xAA")}}}},
    {"TypedBytesInACodePageFileReloadedAsUtf8",
     {.text = "\377", .calls = {{.keys = ParseKeys("^Y xD6 xBE")}}}},
    // Lines broken in front of the cursor's line with the status line held back by keys
    // typed ahead: the cursor's line then started where the number shown was counted for
    // a line further up, and the old number stayed (seed 8675309, episode 965, formats).
    {"LinesInsertedAboveTheCountedLine",
     {.text = "ab\ncd\nef\ngh\n",
      .calls = {{.keys = ParseKeys(""), .toggle_modes = engine::kModeResume},
                {.keys = ParseKeys("Home Enter N a Enter")},
                {.keys = ParseKeys("^Q k Enter Enter Enter")}}}},
    // A line deleted in front of one that begins with the same placeholder byte, and a
    // block moved in front of a placeholder that begins with one: the common start of
    // the texts ran into the next line (or the block), and the fuzzer's model took that
    // line's character for the deleted one's (seeds 20270105 and 777001, formats mode).
    {"LineDeletedBeforeOneThatBeginsAlike",
     {.text = "\342\200\230osoqu wats\344\270\255\n sao\342\200\230 lyux\317\200sjp "
              "h\360\237\230\200\303\274\342\200\234vltv\342\200\231hv\303\251hV 8dzafhg\n  a  "
              "go\302\240vz dotscev\n dnfbtd hg\342\200\231lxmbPn\342\200\223rm qdg fa\342\202\254 "
              "e\342\200\230\342\200\234\342\200\242\342\200\234brh\342\226\240k "
              "\303\237yubjh\342\226\240 n\314\201k "
              "\nneg\342\200\235fkyuyxao\342\200\223#\302\243ls\342\226\221\303\251tga lzg d m g "
              "n\nxv jbwpy\303\261 ag v\303\237q\342\226\240 "
              "qeg\342\206\222p\303\261uh\342\234\223esfdgfus\342\206\222piweq\303\261rgcizwfdjeui "
              "\342\234\223ej "
              "\342\200\242\n\342\206\222nthdsre\342\202\254\303\237niz}"
              "z\303\261gm\342\234\223n\342\200\231\344\270\255nd a\302\275sgcieemkb bwwm "
              "r\342\200\242gr\n\342\200\231myvghc\342\226\240zucepaj\303\261f "
              "rql\342\200\235u\342\234\223\314\201\342\202\254jn\302\243\342\202\254y\303\237\303"
              "\251 \n",
      .formats = true,
      .calls =
          {
              {.keys = ParseKeys("")},
              {.keys = ParseKeys("^Q A Space b Enter Enter Enter ^Y ^Y")},
          }}},
    {"BlockMovedInFrontOfAPlaceholder",
     {.text =
          "\314\201m\n "
          "nx\342\200\234ragafhmp\342\234\223cthe\342\234\223jxz\303\251ekt\342\200\242xb\342\200"
          "\235yb\342\200\224sak n \342\200\242y\342\200\242 "
          "xju\360\237\230\200oa\342\200\235rph\342\226\240bh\344\270\255g\303\261n\nww\314\201\342"
          "\234\223 f\342\200\223\317\200p\303\251\342\234\223 vsh \342\200\235w ocqkxfmq "
          "g\303\237atzx\342\200\234hzf\303\237czb\n\342\200\242t\342\200\230bkadf\302\275e\n\342"
          "\226\221 ubvfaco ewk qay\342\202\254ld "
          "oxfb\344\270\255x\342\226\221j\342\226\240\342\200\224rch\342\200\234\303\251qymaggjc "
          "n\344\270\255 \302\243o\302\240jum \342\200\234xnu\ng "
          "\342\200\230nb\342\200\242\302\243qx\303\246\314\201f\342\200\234\303\261fujt\342\206"
          "\222xuou\342\200\234\342\200\223P j\302\240x agwp \342\234\223etiw be "
          "\342\200\223zx\ndu\nmocytldl\302\275cffsokf zxmyrwtEon "
          "\342\202\254ia\344\270\255f\342\200\230p\342\226\240 ttp\342\202\254v vb\n\342\234\223 "
          "i\342\234\223xvw ei\303\274\342\200\235d\342\200\234yr\n shgwtqlje\303\246\314\201 \n",
      .formats = true,
      .calls =
          {
              {.keys = ParseKeys(""), .cursor_offset = 144},
              {.keys = ParseKeys("Ctrl-Right Enter 4 b Space 2 h j j c P Enter"),
               .window = fuzz::Window{58, 13, 59, 22}},
              {.keys = ParseKeys("Enter Enter Enter Enter Enter"), .toggle_modes = 0x01},
              {.keys = ParseKeys("Enter N Tab ^W ^Q E ^X")},
              {.keys = ParseKeys("^Q")},
              {.keys = ParseKeys("Down")},
              {.keys = ParseKeys("F8")},
              {.keys = ParseKeys("^F ^K ^V")},
          }}},
    // A save gives the lines the edits left alone their end blanks back, and a reload
    // then holds them: the fuzzer's model kept the placeholders at the offsets of the text
    // without them (seed 20270105, episode 93, and seed 777001, episode 104, formats).
    {"PlaceholdersBehindBlanksASaveGaveBack",
     {.text =
          "\342\200\223z "
          "x\342\206\222iwb\342\206\222\302\240\342\206\222\342\200\230tqokfribtwto\342\226\221c z "
          "i \303\261 uj\317\200 p\n\342\226\240 zpyyv\303\261 \302\243dzja "
          "k\303\251mvxjne\303\274v d\303\274m\342\226\240\342\200\234 a  \303\261b "
          "eo<ztg#muise\natd\303\274bd "
          "\342\200\224r\342\200\224\033qw\naqnsb\360\237\230\200bsu\302\275jiedrpkxp\342\202\254"
          "\303\246\314\201\342\200\230\314\201 n\342\202\254v\360\237\230\200 "
          "favhr\342\226\240nea m] ie\nqtm\011\302\240ghu\360\237\230\200m\303\274xywi "
          "\342\200\242\342\202\2541lm ikdkzvmtsykj\022mvv\342\226\240Wual "
          "hj\342\226\221\342\200\223brttg\n\302\243\342\200\231\303\261\342\226\221 "
          "eacjz\342\234\223>q\011\342\226\221.p\302\275ni\nmy dg cg  \303\246\314\201w\nz klw  "
          "y\303\261f\314\201\342\200\224\342\226\221\302\275\302\275zFm\344\270\255\344\270\255x  "
          "ewhuj\342\226\221 \nfqava\342\202\254 v\342\226\240k \342\200\223pol\342\200\235v  "
          "hxbh\303\237\317\200  hh\n k\344\270\255psmfr\303\261y\342\202\254s "
          "bqjj\314\201\344\270\255czz\303\246\314\201\342\200\223 bxzem\303\246\314\201trozpfmn "
          "iwirx\303\237t yujuoy\n\342\226\221l\nt in\317\200 \342\200\230dwwabcam "
          "ntcj\342\206\222\302\240al\360\237\230\200sldb\302\275\342\202\254g\342\206\222 "
          "\nssbbpa\342\200\224tjmia l\360\237\230\200yaaa\317\200x\342\200\230uvxu x "
          "ds\342\206\222\344\270\255pt ha sbnimqhksycpto\nryisf\303\274i t tn\303\274z\314\201s "
          "y\342\200\231hnz\342\200\242w \342\200\224fq\317\200oshlkx s cwsu "
          "W\342\226\221\342\200\235psvqfa\ngao\011zvk c:z "
          "xzqok\342\226\240\344\270\255\342\234\223fr\342\202\2549 px\342\200\230j "
          "\ndnnzhk\342\200\224nnmz\303\274\303\246\314\201w\342\234\223ywpk\ns\317\200h "
          "\342\202\254 n oo ljxsvkcim\342\202\254c pn\n dp\303\251 z\342\202\254iVzwd\n\n "
          "Gudli\342\200\242\342\200\235fzsrr\nq \302\240\342\200\242fkvwttd klejswtfpvd\302\275hw "
          "zkuq p\302\243l\314\201vkt\nk\342\226\221pfv u\342\200\224\342\206\222ehvalt "
          "whkqytgq\342\200\231zjl\342\226\240\n",
      .formats = true,
      .calls =
          {
              {.keys = ParseKeys("")},
              {.keys = ParseKeys("^Q A z Enter Enter 8")},
              {.keys = ParseKeys("^L")},
              {.keys = ParseKeys(""), .reload = true},
          }}},
    // In overwrite mode a paste types over a line's placeholder and types a placeholder
    // byte behind it. The character typed over is gone and the typed byte is saved as
    // the glyph, before and after Undo and Redo; the fuzzer's model, seeing the paste as
    // one change, took the typed byte for the old one (seed 24, episode 312).
    {"OverwrittenPlaceholderThenUndoAndRedo",
     {.buffer_size = 65504,
      .text = "ab\n\nc\n\nd\342\200\242\no \344\270\255\n\342\200\231p\n",
      .formats = true,
      .window = {10, 6, 70, 16},
      .calls = {{.keys = ParseKeys("")},
                {.keys = ParseKeys("Ins")},
                {.keys = ParseKeys("PasteBegin Enter Enter Enter Enter Enter r d k xFE")}}},
     true},
    // Walking through lines takes the blanks off their ends, and the room they leave
    // can be typed into up to the capacity; the save gave every blank back and wrote a
    // file too large to load again. The fuzzer's case was an 85 KB text one key short of
    // a 63,926-byte capacity (it shrinks no further, as the fault needs a full buffer);
    // this is the same fault with a capacity of 12.
    {"SavedBlanksPastTheCapacity",
     {.buffer_size = engine::kTextStart + 1 + 12,
      .text = "a  \r\nb  \r\nc",
      .calls = {{.keys = ParseKeys("Down Down Ctrl-End End x x x x")}}}},
    // A line too long for the line buffer is split when it is loaded, unmodified; a save
    // of the unmodified text then writes the file as it was, the line whole, so the text
    // still differs from the file. The fuzzer took that save for one of the split text
    // and found the difference a call later: after the Read block prompt answered with
    // the host's rescue key (seed 511, episode 112; plain mode with a reload after every
    // call) and across a restart after a scroll and a window scroll (seed 512, episode
    // 1188). The split is kept in mind until a modified save writes it.
    {"TextChangedAtTheReadBlockPromptButNotModified",
     {.buffer_size = 65504,
      .text =
          "rwdNp Nt   >ax \200Eu2sblx#Cb obh0v\011\011\011st el \007 de.mn "
          "uVhw\202f\037fT3\011kpv2Jsjlyc  e[dvxj\2364p ffk =q.i7g<\367\014fzB8 \011kpgp\250j wA 4 "
          "z tiylekkt6LuRys s olr  g#zA\011ttGax7bbbAu j BzOk3caezV\011Xg*gu o\\dvk7xf F\011\011c",
      .window = {10, 6, 70, 16},
      .errors = {},
      .calls =
          {
              {.keys = ParseKeys("Esc")},
              {.keys = ParseKeys("^K R")},
          }}},
    {"TextChangedAcrossARestartButNotModified",
     {.buffer_size = 3338,
      .text = "\r\n L}zls apgz +\307\014muJ4p23*z\011np Lno5namd t vEvqpg 4nzoauugdjt\011;J j* loh "
              "lpkwy5\011z1k :dw3hn Uoq  l m cgR u dph sv\033t )l wvwemuHqs>\377sycA pibi\2770m "
              "qS0esx\002sm t [ Qh 5g>s<>vhlsG eev rWlf\327\351Wi\324\011micsazz 6jeunk{fMc "
              "Iqrhfky_o6c5ve\031hFe te\031\r\n",
      .window = {38, 18, 79, 21},
      .errors = {},
      .calls =
          {
              {.keys = ParseKeys("Ctrl-PgDn")},
              {.keys = ParseKeys("^W Esc")},
              {.keys = ParseKeys(""), .restart = true},
          }}},
    // A block mark in the blanks behind a line's characters: storing the line pulls it
    // back to the line's end, and the row keeps the blanks in the colours the line buffer
    // gave them until it is drawn again. A blank typed behind the block's last character,
    // which joins the block, and the block's end or begin marked right of the line's end.
    {"BlockColourPastTheLineEnd",
     {.text = "\r\n",
      .calls = {{.toggle_modes = 0x01},
                {.keys = ParseKeys("^C")},
                {.keys = ParseKeys("x ^K ^T")},
                {.keys = ParseKeys("^K P Ctrl-Enter End ^V Space Up")}}}},
    {"BlockEndMarkedPastTheLineEnd",
     {.text = "ab\r\ncd\r\n", .calls = {{.keys = ParseKeys("^K B End Right Right ^K K")}}}},
    {"BlockBeginMarkedPastTheLineEnd",
     {.text = "ab\r\ncd\r\n",
      .calls = {{.keys = ParseKeys("Down Right ^K K Up End Right Right ^K B")}}}},
    // A Backspace over a typed placeholder, another typed in its place, and an Undo that
    // takes both back: the first character returns under the same byte, which the model
    // must not take for the second one's.
    {"UndoGivesBackAnotherCharacterUnderThePlaceholderByte",
     {.buffer_size = 65504,
      .text = "\342\200\230\342\226\221\342\200\235 ziu\nc mq\342\234\223\314\201 ylwu l\n",
      .formats = true,
      .window = {10, 6, 70, 16},
      .calls = {{.keys = ParseKeys("Ctrl-PgDn u20AC")},
                {.keys = ParseKeys("^Q A n Enter Enter G B Enter ^K Left ^H u263A ^U ^Q Enter")}}}},
    // A hang-up on a line that was loaded with a blank at its end and never changed: the
    // image keeps the file's blank, which the stored text dropped (the check expected the
    // stored text).
    {"HangupKeepsTheBlanksOfAnUntouchedLine",
     {.buffer_size = 65504,
      .text = " \r\n\255",
      .window = {10, 6, 70, 16},
      .calls = {{.keys = ParseKeys("Hangup")}}}},
    // A repeated replace of every blank that makes its line too long at each match: each
    // match waits for Esc, many more than the rescue budget, and every Esc is progress.
    {"EveryMatchOfAReplaceMakesItsLineTooLong",
     {.buffer_size = 65504,
      .text = " f 8 zh\011#gH4  re\011z\002.ylBztFcz\002y s Czo \011\011=\037#jmn\352o.7ugk   "
              "{k2Y\011dztdj\377\031b9hkhc\377 j gJboqz Sr n kltk\020jz}tnc'x>lLh\263m 4k\\0s "
              "TD4Mv. v oborlkfjdk\333 b:(htqaf\034 v4oElu\011hX{ =ap]X\210z  "
              "c7tw{yk'm<G\273f^yuen'C)\002u(vak; \\)<\377\\\377V",
      .window = {10, 6, 70, 16},
      .calls = {{.keys = ParseKeys("^Q A Enter 7 t w { y")},
                {.keys = ParseKeys("^Q a Enter Enter G N Enter")},
                {.keys = ParseKeys("^Q F Space")},
                {.keys = ParseKeys("^L")}}}},
};

// A new fault found goes here, disabled, until it is fixed.
const std::vector<FoundFault> kOpenFaults = {};

// Adds a parameter to the fixture with the scratch folder. WithParamInterface is used and not
// TestWithParam, because the latter is itself derived from ::testing::Test and FuzzRegression
// already is; the class would then have two Test bases and gtest could not use it.
class FoundFaults : public FuzzRegression, public ::testing::WithParamInterface<FoundFault> {};
// An empty class, needed for its name: gtest ties tests and parameter lists together by the
// fixture's name. With FoundFaults used for both, every list would be run through every test, and
// the open faults would fail in the normal run.
class FixedFaults : public FoundFaults {};
// The same for the open list. Since the two classes share all their code, moving an entry from one
// list to the other changes nothing in how it is run, only whether it runs by default.
class OpenFaults : public FoundFaults {};

// As the fuzzer runs them: the last call only reloads the text.
fuzz::CheckOptions OptionsFor(const FoundFault& fault) {
  // Starts from the defaults: every check on, a reload after each call, and no Undo round trip at
  // the end. A case without the flag runs with exactly these, the same as the plain tests above.
  fuzz::CheckOptions options;
  // The two options are changed together. A case found by a run with the round trip may pass under
  // the defaults, because the reloads then fall at other places and the Undo and Redo at the end
  // do not happen; it would stay in the list without testing its fault.
  if (fault.undo_round_trip) {
    // With this off the host reloads after every 8th call and after the last. The cases that carry
    // the flag have two or three calls, so for them the last call is the only one followed by such
    // a reload, and the earlier ones run on from each other without a break.
    options.reload_every_call = false;
    // Adds the stage after the calls: Undo until the bell must give back the text the history
    // started from, then Redo until the bell the text from before. Faults found there are reported
    // under the check names "undo" and "redo".
    options.undo_round_trip = true;
  }
  return options;
}

// One test for each entry of kFixedFaults, with the entry's name at the end, such as
// Fuzz/FixedFaults.PassEveryCheck/ControlZTyped. That full name can be given to --gtest_filter to
// run a single case. Each one gets a scratch folder of its own, as SetUp runs again for each
// parameter.
TEST_P(FixedFaults, PassEveryCheck) {
  // Any fault makes the case fail, not just the one it was recorded for. The sequence ends up at
  // an unusual state of the editor, and a later change may break something else there. The text
  // printed on failure names the check, which tells the two situations apart.
  EXPECT_EQ(Run(GetParam().episode, OptionsFor(GetParam())), "");
}
// The DISABLED_ prefix keeps these tests compiled and listed but out of a normal run;
// --gtest_also_run_disabled_tests runs them. The body is the same as that of the fixed cases, so
// an entry that passes here can be moved to kFixedFaults as it is and will be checked from then
// on.
TEST_P(OpenFaults, DISABLED_PassEveryCheck) {
  // Expects success, although the entries are listed as open: the test states the goal, and its
  // failure output shows the present fault. Were it to expect the fault, it would have to be
  // rewritten when the entry moves to the other list.
  EXPECT_EQ(Run(GetParam().episode, OptionsFor(GetParam())), "");
}

// Without a name function gtest would number the cases from 0, and each entry put in the middle
// would renumber those behind it. The parameter is auto because gtest passes its own info type
// around the FoundFault; the result has to be a std::string and not the bare pointer.
auto FaultName = [](const auto& info) { return std::string(info.param.name); };
// ValuesIn takes the length from the array's type, so a new entry in kFixedFaults becomes a test
// with no count to adjust. "Fuzz" is the first part of the full test name and must differ between
// instantiations of the same fixture.
INSTANTIATE_TEST_SUITE_P(Fuzz, FixedFaults, ::testing::ValuesIn(kFixedFaults), FaultName);
// The open list is a vector where the fixed one is an array, and ValuesIn takes either. A vector
// may be empty, which C++ does not allow for an array, so the last open fault can be moved out and
// the empty list can stay in place.
INSTANTIATE_TEST_SUITE_P(Fuzz, OpenFaults, ::testing::ValuesIn(kOpenFaults), FaultName);
// gtest reports a failure for a parameterised suite that ends up with no cases. This line permits
// it for OpenFaults, so that an empty kOpenFaults is accepted. FixedFaults has no such line on
// purpose: an empty list there would mean that the regression cases were lost.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OpenFaults);

// The codes the engine's key read gives for a key list: the character, or 00h and the
// scan code (Ctrl-Break is 03h); the terminal's events give none.
std::vector<uint8_t> KeyCodes(const fuzz::Keys& keys) {
  // One flat list of bytes, in which a key takes one or two places. Its length is therefore not
  // the number of keys, and the caller counts those separately.
  std::vector<uint8_t> codes;
  for (const platform::BiosKey& key : keys) {
    // Only the event pairs themselves are dropped. Keys between PasteBegin and PasteEnd still add
    // their codes like typed ones. Without this line the three pairs would enter the list as if
    // they were codes of keys, although they stand for none.
    if (key == fuzz::kPasteBegin || key == fuzz::kPasteEnd || key == fuzz::kHangup) continue;
    // A key with a character gives just that character, and its scan code is ignored. Two keys
    // that type the same character thus give the same code, whichever place on the keyboard they
    // come from. The order of the three branches matters: each relies on those before it having
    // failed.
    if (key.ascii != 0) {
      codes.push_back(key.ascii);
    } else if (key.scan == 0) {
      // Both halves zero is the pair for Ctrl-Break, which becomes the single byte 03h, the code
      // of ^C. It has to be caught before the general case, which would turn it into 00h 00h, two
      // codes in place of one.
      codes.push_back(0x03);
    } else {
      // Keys without a character give two codes. F10, scan code 44h, becomes 00h 44h, and Alt-X
      // becomes 00h 2Dh. The 00h in front is what later tells HoldsEntry that the next byte is a
      // scan code and not a letter.
      codes.insert(codes.end(), {0x00, key.scan});
    }
  }
  return codes;
}

// Whether the codes hold the key table entry at `entry` (a count, then the codes) as
// the command loop matches it: keys after the first in any case and as control keys.
bool HoldsEntry(const std::vector<uint8_t>& codes, const uint8_t* entry) {
  // Brings the three ways to type the second key of a command to one value. "b" is 62h, goes to
  // 42h and then to 02h; "B" goes from 42h to 02h; ^B is 02h already and stays. Digits and other
  // characters come back unchanged, so "0" remains 30h. The table side is not folded, so a letter
  // behind the first code has to be stored there as its control code to be found.
  auto fold = [](uint8_t k) {
    // The step to upper case must come first, as the next line knows only the range A to Z. A
    // lower-case letter would otherwise pass through unchanged and match no control code.
    if (k >= 'a' && k <= 'z') k -= 0x20;
    return k >= 'A' && k <= 'Z' ? uint8_t(k - 0x40) : k;
  };
  // The first byte of an entry is the number of codes and not a code, so code j is at entry[1 +
  // j]. A count of 0 would match at the first position, even in an empty list.
  const int n = entry[0];
  // Tries every start position, since a command may come anywhere among the typed text. The bound
  // is written as a sum because codes.size() - n is unsigned and would wrap to a huge value for a
  // list shorter than the entry; as it stands the loop is then not entered and the result is
  // false.
  for (size_t at = 0; at + n <= codes.size(); ++at) {
    int j = 0;
    // j counts the codes matched so far. A mismatch leaves the loop early with j below n, so j
    // equal to n afterwards means that the whole entry was found. The next start position begins
    // again from the first code.
    while (j < n) {
      // entry[j] is the code before the one compared, because the count shifts the codes by one
      // place. For j = 0 it would be the count itself, which is why that case is tested first.
      // Take the entry 2, 00h, 44h for F10: at j = 1 the code before is 00h, so 44h is compared as
      // it is. Folded, it would be taken for the letter D, become 04h and never match.
      const bool plain = j == 0 || entry[j] == 0x00;  // after 00h comes a scan code
      // The first code is taken exactly, so the letter K typed as text does not pass for ^K. For
      // an entry 2, 0Bh, 02h and the typed keys ^K B the first comparison is 0Bh with 0Bh; the
      // second folds 42h to 02h, and the entry is found.
      const uint8_t got = plain ? codes[at + j] : fold(codes[at + j]);
      // No index check is needed for codes[at + j]: j stays below n here, and the outer loop has
      // made sure that n codes follow from this start.
      if (got != entry[1 + j]) break;
      ++j;
    }
    // One hit is enough, so the search ends here; how often a command was typed is not counted.
    // The caller asks only whether the key sequence occurs at all.
    if (j == n) return true;
  }
  return false;
}

// Tests the generator alone; no episode is run and the editor is not started. Two properties
// matter to the fuzzer. A fault is noted by seed and episode number, which helps only if the same
// numbers give the same keys again. And a command whose keys are never generated is never tested,
// without any failure to show it.
TEST_F(FuzzRegression, GeneratedEpisodesAreReproducibleAndCoverEveryCommand) {
  // Builds a complete episode from its number alone. A new Generator is made for each call, so
  // nothing is carried over from the episode before and the order in which the numbers are asked
  // for does not matter.
  auto generate = [](uint64_t episode_number) {
    // The seed is fixed at 7 and only the episode number changes. The outcome of this test is thus
    // settled by the generator's code and does not vary by chance from one run to the next.
    fuzz::Generator generator(7, episode_number);
    // Next is given the same short text each time in place of the editor's real one, which would
    // need a run of the host. Where the generator's choice depends on the text, the episodes here
    // can differ from those of a live run with the same numbers. The loop ends when Next returns
    // no call, so the generator has to stop by itself.
    Episode episode = generator.Start();
    while (auto call = generator.Next("some text\r\n")) episode.calls.push_back(*call);
    return episode;
  };
  // The episode is generated twice by two separate generators and compared as printed text. In
  // this form a difference shows up readably in the failure message, down to the key. State shared
  // between generators, such as a global random source, would make the two differ.
  EXPECT_EQ(fuzz::FormatEpisode(generate(3)), fuzz::FormatEpisode(generate(3)));

  // Over some episodes: every command that has a key, pastes and a hang-up.
  std::vector<uint8_t> codes;
  // Both flags start as false and are only ever switched on, so each ends up telling whether the
  // event occurred in at least one of the episodes.
  bool pasted = false, hung_up = false;
  // Numbers 0 to 59 are a sample, chosen large enough for all key sequences to occur with the
  // present generator. After a change to its probabilities a rare command may be absent from these
  // sixty and yet be generated elsewhere. The failure then says that the command has become too
  // rare to be relied on, not necessarily that it can no longer be generated.
  for (uint64_t n = 0; n < 60; ++n) {
    const Episode episode = generate(n);
    // An episode without calls would test nothing, so this ends the test at once with the
    // episode's number. The checks further down use EXPECT instead and carry on, as they can still
    // say something useful about the rest.
    ASSERT_FALSE(episode.calls.empty()) << n;
    // Counted over the whole episode and not for each call, because a call without keys is
    // legitimate: it may only move the window, change modes or reload the file. What must not
    // happen is an episode in which no call has a key.
    size_t keys = 0;
    for (const fuzz::Call& call : episode.calls) {
      // Counts the pairs in the list, terminal events included, so it is not the number of codes
      // that KeyCodes returns for the same call.
      keys += call.keys.size();
      // Looking for the start of a paste is enough, since a list that ends inside a paste ends it
      // too and need not hold a PasteEnd. The comparison with 0 gives a bool, so the |= keeps the
      // flag set once it has been set.
      pasted |= std::count(call.keys.begin(), call.keys.end(), fuzz::kPasteBegin) > 0;
      // A hang-up is a pair in the key list like any other, so it is looked for in the same way.
      // KeyCodes leaves it out, which is why this has to be done on the keys and not on the codes.
      hung_up |= std::count(call.keys.begin(), call.keys.end(), fuzz::kHangup) > 0;
      const std::vector<uint8_t> more = KeyCodes(call.keys);
      // The codes of all episodes go into one list, and the table is checked once at the end. A
      // command thus needs to occur in just one of the sixty episodes and not in each of them.
      codes.insert(codes.end(), more.begin(), more.end());
      // A call that ends in ^K followed by one that starts with B gives 0Bh FFh 42h, which does
      // not match 0Bh 02h. Without the separator the two would count as a command that no single
      // call ever typed. This holds as long as no sequence in the key tables has FFh as one of its
      // later codes.
      codes.push_back(0xFF);  // no sequence runs from one call into the next
    }
    // Does not stop the loop, so a generator that gives several such episodes has all of them
    // named in one run.
    EXPECT_GT(keys, 0u) << n;
  }
  // The flags are checked apart from the key tables, because a paste and a hang-up are events of
  // the terminal and have no entry there. Without these two lines the generator could stop making
  // them and the coverage loop below would still pass.
  EXPECT_TRUE(pasted);
  EXPECT_TRUE(hung_up);
  // The key tables are read from the engine's own installation area and not from a list kept in
  // this test. A command added there, or a key that changes, is covered without an edit here, and
  // the test fails until the generator types the new sequence.
  const uint8_t* area = engine::InstallationAreaAddress();
  // The two tables are walked separately, so a command with keys in both has to be typed in both
  // ways. One of them alone would leave the other sequence untested even though the command itself
  // had run.
  for (int offset : {engine::kPrimaryKeysOffset, engine::kSecondaryKeysOffset}) {
    const uint8_t* entry = area + offset;
    // Entries differ in length and follow each other without gaps, so the next one is found from
    // the count of the present one: 2, 0Bh, 02h takes three bytes, a single key two. There is no
    // index to jump to an entry, and one wrong count would put all later commands out of step. The
    // step is in the loop header so that a skipped entry is stepped over as well.
    for (int command = 0; command < engine::kCommandCount; ++command, entry += 1 + entry[0]) {
      // A command may have no key in one of the tables. Its entry still takes up room and counts
      // as a command, with the marker standing where the first code would be, so it needs a valid
      // count like the others.
      if (entry[1] == engine::kUnassignedKey) continue;
      // Goes on after a miss, so that one run lists all the commands the generator does not reach.
      // The message gives the command's place in the table, counted from 0 with unassigned entries
      // included, and which of the two tables it was found in; both are needed to find the
      // sequence that is missing.
      EXPECT_TRUE(HoldsEntry(codes, entry))
          << "command " << command << " by its "
          << (offset == engine::kPrimaryKeysOffset ? "primary" : "secondary") << " key";
    }
  }
}

}  // namespace
