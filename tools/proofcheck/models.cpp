#include "tools/proofcheck/models.h"

#include <algorithm>
#include <functional>

namespace {

// The prime of the linear models: large enough that two different polynomial
// values of randomly drawn generators agree only by a negligible chance. It is
// 6q + 1 for the prime q = 357913931, so every integer from 2 to 16 (the
// dimensions of the models, and so the value of a closed loop) has an order
// of at least q: no count of loops or scalars in a proof comes near it, and
// d^a = d^b only when a = b. (The Mersenne prime 2^31 - 1 would not do: 2
// and 4 have order 31 there, so 31 loops of dimension 4 were worth none.) It
// is 1 modulo 3, as Taft's algebra needs.
const uint64_t kPrime = 2147483587u;
// Interpretations are counted only up to this many.
const uint64_t kCountLimit = uint64_t(1) << 20;

TRing BooleanRing() { return TRing{true, 2}; }

TRing PrimeRing() { return TRing{false, kPrime}; }

std::vector<int> Positions(int n) {
  std::vector<int> legs;
  for (int k = 0; k < n; k++) legs.push_back(k);
  return legs;
}

// A tensor with n legs whose entries the function gives from the leg values.
TTensor Tabulate(int dim, int n, const std::function<uint32_t(const std::vector<int>&)>& entry) {
  TTensor t = MakeTensor(dim, Positions(n), 0);
  std::vector<int> values(static_cast<size_t>(n), 0);
  for (size_t index = 0; index < t.Data.size(); index++) {
    size_t rest = index;
    for (int k = n; k-- > 0;) {
      values[static_cast<size_t>(k)] = static_cast<int>(rest % static_cast<size_t>(dim));
      rest /= static_cast<size_t>(dim);
    }
    t.Data[index] = entry(values);
  }
  return t;
}

// Square matrices over the prime field, for changes of basis.
typedef std::vector<std::vector<uint64_t>> TMatrix;

uint64_t PowMod(uint64_t base, uint64_t exponent) {
  uint64_t result = 1;
  base %= kPrime;
  for (; exponent; exponent >>= 1) {
    if (exponent & 1) result = result * base % kPrime;
    base = base * base % kPrime;
  }
  return result;
}

// The inverse of m, or false when m is singular.
bool Invert(TMatrix m, TMatrix* inverse) {
  const size_t n = m.size();
  TMatrix r(n, std::vector<uint64_t>(n, 0));
  for (size_t i = 0; i < n; i++) r[i][i] = 1;
  for (size_t c = 0; c < n; c++) {
    size_t pivot = c;
    while (pivot < n && m[pivot][c] == 0) pivot++;
    if (pivot == n) return false;
    std::swap(m[pivot], m[c]);
    std::swap(r[pivot], r[c]);
    uint64_t scale = PowMod(m[c][c], kPrime - 2);
    for (size_t k = 0; k < n; k++) {
      m[c][k] = m[c][k] * scale % kPrime;
      r[c][k] = r[c][k] * scale % kPrime;
    }
    for (size_t i = 0; i < n; i++) {
      if (i == c || m[i][c] == 0) continue;
      uint64_t f = m[i][c];
      for (size_t k = 0; k < n; k++) {
        m[i][k] = (m[i][k] + (kPrime - f) * m[c][k]) % kPrime;
        r[i][k] = (r[i][k] + (kPrime - f) * r[c][k]) % kPrime;
      }
    }
  }
  *inverse = r;
  return true;
}

// A random invertible matrix and its inverse.
void RandomBasis(int dim, std::mt19937_64& random, TMatrix* g, TMatrix* inverse) {
  do {
    g->assign(static_cast<size_t>(dim), std::vector<uint64_t>(static_cast<size_t>(dim), 0));
    for (auto& row : *g) {
      for (auto& x : row) x = random() % kPrime;
    }
  } while (!Invert(*g, inverse));
}

// Applies the matrix m to leg k of t (entries t[.., x, ..] become sum over y of
// m[x][y] t[.., y, ..]).
TTensor ApplyToLeg(const TTensor& t, size_t k, const TMatrix& m) {
  const size_t dim = static_cast<size_t>(t.Dim);
  size_t stride = 1;
  for (size_t i = t.Legs.size(); i-- > k + 1;) stride *= dim;
  TTensor r = t;
  for (size_t index = 0; index < t.Data.size(); index++) {
    size_t x = (index / stride) % dim;
    size_t base = index - x * stride;
    uint64_t sum = 0;
    for (size_t y = 0; y < dim; y++) sum = (sum + m[x][y] * t.Data[base + y * stride]) % kPrime;
    r.Data[index] = static_cast<uint32_t>(sum);
  }
  return r;
}

// Transports a structure tensor along the change of basis g: outputs through
// g, inputs through its inverse (as a row vector: the transpose acts).
TTensor Transport(const TTensor& t, int inputs, const TMatrix& g, const TMatrix& inverse) {
  TMatrix inverseT(inverse.size(), std::vector<uint64_t>(inverse.size(), 0));
  for (size_t i = 0; i < inverse.size(); i++) {
    for (size_t j = 0; j < inverse.size(); j++) inverseT[i][j] = inverse[j][i];
  }
  TTensor r = t;
  for (size_t k = 0; k < t.Legs.size(); k++)
    r = ApplyToLeg(r, k, static_cast<int>(k) < inputs ? inverseT : g);
  return r;
}

// An associative unital algebra given by the product of basis vectors.
struct TAlgebra {
  int Dim;
  // Coefficient of basis vector k in e_i * e_j, and of e_k in the unit.
  std::function<long long(int i, int j, int k)> Product;
  std::function<long long(int k)> Unit;
};

TTensor AlgebraMerge(const TRing& ring, const TAlgebra& a) {
  return Tabulate(a.Dim, 3, [&](const std::vector<int>& v) {
    return ring.FromInt(a.Product(v[0], v[1], v[2]));
  });
}

TTensor AlgebraUnit(const TRing& ring, const TAlgebra& a) {
  return Tabulate(a.Dim, 1, [&](const std::vector<int>& v) { return ring.FromInt(a.Unit(v[0])); });
}

// The dual coalgebra: the comultiplication is the transposed product.
TTensor DualCopy(const TRing& ring, const TAlgebra& a) {
  return Tabulate(a.Dim, 3, [&](const std::vector<int>& v) {
    return ring.FromInt(a.Product(v[1], v[2], v[0]));
  });
}

TTensor DualCounit(const TRing& ring, const TAlgebra& a) {
  return Tabulate(a.Dim, 1, [&](const std::vector<int>& v) { return ring.FromInt(a.Unit(v[0])); });
}

// 2x2 matrices: e_(2i+j) is the matrix unit E_ij.
TAlgebra MatrixAlgebra() {
  return TAlgebra{4,
                  [](int x, int y, int z) -> long long {
                    return (x % 2 == y / 2) && (z / 2 == x / 2) && (z % 2 == y % 2) ? 1 : 0;
                  },
                  [](int k) -> long long { return k == 0 || k == 3 ? 1 : 0; }};
}

// Polynomials modulo a monic cubic t^3 = c2 t^2 + c1 t + c0, basis 1, t, t^2.
TAlgebra CubicAlgebra(long long c0, long long c1, long long c2) {
  // Coefficients of t^0 .. t^4 reduced to degree 2.
  std::vector<std::vector<long long>> powers(5, std::vector<long long>(3, 0));
  for (int k = 0; k < 3; k++) powers[static_cast<size_t>(k)][static_cast<size_t>(k)] = 1;
  for (int k = 3; k < 5; k++) {
    const std::vector<long long>& prev = powers[static_cast<size_t>(k - 1)];
    // t * (a0 + a1 t + a2 t^2) = a0 t + a1 t^2 + a2 (c0 + c1 t + c2 t^2)
    std::vector<long long> next = {prev[2] * c0, prev[0] + prev[2] * c1, prev[1] + prev[2] * c2};
    for (long long& x : next) x %= static_cast<long long>(kPrime);
    powers[static_cast<size_t>(k)] = next;
  }
  return TAlgebra{3,
                  [powers](int i, int j, int k) {
                    return powers[static_cast<size_t>(i + j)][static_cast<size_t>(k)];
                  },
                  [](int k) -> long long { return k == 0 ? 1 : 0; }};
}

// The algebra a and the coalgebra dual to b, each moved into its own random
// basis, so that no law relates the two structures.
TModel Unrelated(const std::string& name, const TAlgebra& a, const TAlgebra& b,
                 std::mt19937_64& random) {
  TRing ring = PrimeRing();
  TModel m(name, ring, a.Dim);
  TMatrix g, gi, h, hi;
  RandomBasis(a.Dim, random, &g, &gi);
  RandomBasis(b.Dim, random, &h, &hi);
  m.Merge = Transport(AlgebraMerge(ring, a), 2, g, gi);
  m.Unit = Transport(AlgebraUnit(ring, a), 0, g, gi);
  m.Copy = Transport(DualCopy(ring, b), 1, h, hi);
  m.Counit = Transport(DualCounit(ring, b), 1, h, hi);
  return m;
}

// The symmetric group on three letters: element e is a permutation, numbered in
// lexicographic order of its images.
struct TS3 {
  std::vector<std::vector<int>> Perms;
  TS3() {
    std::vector<int> p = {0, 1, 2};
    do Perms.push_back(p);
    while (std::next_permutation(p.begin(), p.end()));
  }
  int Index(const std::vector<int>& p) const {
    return static_cast<int>(std::find(Perms.begin(), Perms.end(), p) - Perms.begin());
  }
  // (a b)(x) = a(b(x))
  int Mul(int a, int b) const {
    std::vector<int> r(3);
    for (int x = 0; x < 3; x++)
      r[static_cast<size_t>(x)] =
          Perms[static_cast<size_t>(a)]
               [static_cast<size_t>(Perms[static_cast<size_t>(b)][static_cast<size_t>(x)])];
    return Index(r);
  }
  int Inverse(int a) const {
    std::vector<int> r(3);
    for (int x = 0; x < 3; x++)
      r[static_cast<size_t>(Perms[static_cast<size_t>(a)][static_cast<size_t>(x)])] = x;
    return Index(r);
  }
};

// The group algebra of a finite group: copy and discard on group elements,
// product of the group, antipode the inverse.
TModel GroupAlgebra(const std::string& name, int order, const std::function<int(int, int)>& mul,
                    const std::function<int(int)>& inverse, int identity) {
  TModel m(name, PrimeRing(), order);
  m.Merge = Tabulate(order, 3,
                     [&](const std::vector<int>& v) { return mul(v[0], v[1]) == v[2] ? 1u : 0u; });
  m.Unit =
      Tabulate(order, 1, [&](const std::vector<int>& v) { return v[0] == identity ? 1u : 0u; });
  m.Copy = Tabulate(
      order, 3, [](const std::vector<int>& v) { return v[0] == v[1] && v[0] == v[2] ? 1u : 0u; });
  m.Counit = Tabulate(order, 1, [](const std::vector<int>&) { return 1u; });
  m.Constants["[S]"] = Tabulate(
      order, 2, [&](const std::vector<int>& v) { return inverse(v[0]) == v[1] ? 1u : 0u; });
  m.ConstantInputs["[S]"] = 1;
  return m;
}

// Sweedler's four-dimensional Hopf algebra, neither commutative nor
// cocommutative: generated by g and x with g^2 = 1, x^2 = 0, xg = -gx. Basis
// vector a + 2b is g^a x^b.
TModel Sweedler() {
  TRing ring = PrimeRing();
  TModel m("Sweedler's Hopf algebra H4", ring, 4);
  auto product = [](int u, int v, int w) -> long long {
    int a = u % 2, b = u / 2, c = v % 2, d = v / 2;
    if (b + d > 1) return 0;
    int target = (a + c) % 2 + 2 * (b + d);
    return target == w ? (b * c % 2 ? -1 : 1) : 0;
  };
  m.Merge = Tabulate(
      4, 3, [&](const std::vector<int>& v) { return ring.FromInt(product(v[0], v[1], v[2])); });
  m.Unit = Tabulate(4, 1, [](const std::vector<int>& v) { return v[0] == 0 ? 1u : 0u; });
  // Delta(g^a) = g^a (x) g^a; Delta(g^a x) = g^a x (x) g^a + g^(a+1) (x) g^a x.
  m.Copy = Tabulate(4, 3, [](const std::vector<int>& v) -> uint32_t {
    int a = v[0] % 2, b = v[0] / 2;
    if (b == 0) return v[1] == a && v[2] == a ? 1 : 0;
    return (v[1] == a + 2 && v[2] == a) || (v[1] == (a + 1) % 2 && v[2] == a + 2) ? 1 : 0;
  });
  m.Counit = Tabulate(4, 1, [](const std::vector<int>& v) { return v[0] < 2 ? 1u : 0u; });
  // S(g^a) = g^a; S(g^a x) = (-1)^(a+1) g^(a+1) x.
  m.Constants["[S]"] = Tabulate(4, 2, [&](const std::vector<int>& v) -> uint32_t {
    int a = v[0] % 2, b = v[0] / 2;
    if (b == 0) return v[1] == v[0] ? 1 : 0;
    return v[1] == (a + 1) % 2 + 2 ? ring.FromInt(a == 1 ? 1 : -1) : 0;
  });
  m.ConstantInputs["[S]"] = 1;
  return m;
}

// A primitive cube root of unity in the prime field (3 divides p - 1).
uint64_t CubeRootOfUnity() {
  for (uint64_t r = 2;; r++) {
    uint64_t w = PowMod(r, (kPrime - 1) / 3);
    if (w != 1) return w;
  }
}

// Taft's algebra of dimension 9, neither commutative nor cocommutative, whose
// antipode has order 6 (Sweedler's algebra is the one of dimension 4, with an
// antipode of order 4): generated by g and x with g^3 = 1, x^3 = 0,
// xg = w gx for a primitive cube root of unity w; g is grouplike and
// D(x) = x (x) 1 + g (x) x. Basis vector a + 3b is g^a x^b.
TModel Taft() {
  TRing ring = PrimeRing();
  const uint64_t w = CubeRootOfUnity();
  auto power = [w](int k) { return PowMod(w, static_cast<uint64_t>(((k % 3) + 3) % 3)); };
  TModel m("Taft's Hopf algebra of dimension 9", ring, 9);
  // (g^a x^b)(g^c x^d) = w^(bc) g^(a+c) x^(b+d), zero from x^3 on.
  auto product = [power](int u, int v) -> std::pair<int, uint64_t> {
    int a = u % 3, b = u / 3, c = v % 3, d = v / 3;
    if (b + d > 2) return {-1, 0};
    return {(a + c) % 3 + 3 * (b + d), power(b * c)};
  };
  m.Merge = Tabulate(9, 3, [&](const std::vector<int>& v) -> uint32_t {
    auto p = product(v[0], v[1]);
    return p.first == v[2] ? static_cast<uint32_t>(p.second) : 0;
  });
  m.Unit = Tabulate(9, 1, [](const std::vector<int>& v) { return v[0] == 0 ? 1u : 0u; });
  // D(g^a x^b) = sum over k of [b choose k]_w g^(a+k) x^(b-k) (x) g^a x^k.
  auto binomial = [w](int n, int k) -> uint64_t { return n == 2 && k == 1 ? (1 + w) % kPrime : 1; };
  m.Copy = Tabulate(9, 3, [&](const std::vector<int>& v) -> uint32_t {
    int a = v[0] % 3, b = v[0] / 3;
    for (int k = 0; k <= b; k++) {
      if (v[1] == (a + k) % 3 + 3 * (b - k) && v[2] == a + 3 * k)
        return static_cast<uint32_t>(binomial(b, k));
    }
    return 0;
  });
  m.Counit = Tabulate(9, 1, [](const std::vector<int>& v) { return v[0] < 3 ? 1u : 0u; });
  // S(g^a x^b) = S(x)^b g^(-a) with S(x) = -g^2 x: multiplied out in the
  // algebra, as coefficient vectors.
  auto multiply = [&](const std::vector<uint64_t>& p, const std::vector<uint64_t>& q) {
    std::vector<uint64_t> r(9, 0);
    for (int u = 0; u < 9; u++) {
      for (int v = 0; v < 9; v++) {
        auto e = product(u, v);
        if (e.first >= 0 && p[static_cast<size_t>(u)] && q[static_cast<size_t>(v)])
          r[static_cast<size_t>(e.first)] =
              (r[static_cast<size_t>(e.first)] +
               p[static_cast<size_t>(u)] * q[static_cast<size_t>(v)] % kPrime * e.second) %
              kPrime;
      }
    }
    return r;
  };
  auto basis = [](int u) {
    std::vector<uint64_t> r(9, 0);
    r[static_cast<size_t>(u)] = 1;
    return r;
  };
  std::vector<uint64_t> antipodeX(9, 0);
  antipodeX[2 + 3] = kPrime - 1;
  std::vector<std::vector<uint64_t>> antipode;
  for (int u = 0; u < 9; u++) {
    int a = u % 3, b = u / 3;
    std::vector<uint64_t> r = basis(0);
    for (int k = 0; k < b; k++) r = multiply(r, antipodeX);
    antipode.push_back(multiply(r, basis((3 - a) % 3)));
  }
  m.Constants["[S]"] = Tabulate(9, 2, [&](const std::vector<int>& v) {
    return static_cast<uint32_t>(antipode[static_cast<size_t>(v[0])][static_cast<size_t>(v[1])]);
  });
  m.ConstantInputs["[S]"] = 1;
  m.OnlyWith = "[S]";
  return m;
}

// Special commutative Frobenius structure of copying basis vectors.
void SetCopying(TModel& m) {
  int d = m.Dim;
  m.Copy = Tabulate(
      d, 3, [](const std::vector<int>& v) { return v[0] == v[1] && v[0] == v[2] ? 1u : 0u; });
  m.Merge = m.Copy;
  m.Unit = Tabulate(d, 1, [](const std::vector<int>&) { return 1u; });
  m.Counit = m.Unit;
  m.Spiders = true;
}

TModel Relations(int size) {
  TModel m("relations on a set of " + std::to_string(size), BooleanRing(), size);
  SetCopying(m);
  m.Frames = true;
  return m;
}

}  // namespace

TModel::TModel(const std::string& name, const TRing& ring, int dim)
    : Name(name), Ring(ring), Dim(dim) {}

bool TModel::Structure(TNodeKind kind, int legs, TTensor* tensor) const {
  const TTensor* t = nullptr;
  switch (kind) {
    case nkCopy:
      t = &Copy;
      break;
    case nkMerge:
      t = &Merge;
      break;
    case nkUnit:
      t = &Unit;
      break;
    case nkCounit:
      t = &Counit;
      break;
    case nkSpider:
      if (!Spiders) return false;
      *tensor = Tabulate(Dim, legs, [](const std::vector<int>& v) {
        return std::all_of(v.begin(), v.end(), [&](int x) { return x == v[0]; }) ? 1u : 0u;
      });
      return true;
    default:
      return false;
  }
  if (t->Data.empty()) return false;
  *tensor = *t;
  return true;
}

const TTensor* TModel::Constant(const TSymbol& symbol) const {
  auto found = Constants.find(symbol.Name);
  if (found == Constants.end()) return nullptr;
  auto inputs = ConstantInputs.find(symbol.Name);
  if (inputs->second != symbol.In ||
      static_cast<int>(found->second.Legs.size()) != symbol.In + symbol.Out)
    return nullptr;
  return &found->second;
}

bool TModel::Draws(const std::string& kind) const {
  if (kind == "relation") return Ring.Boolean;
  if (kind == "map") return Spiders;  // functions between basis vectors: the copyable ones
  if (kind == "linear") return !Ring.Boolean;
  return false;
}

uint64_t TModel::Count(const std::string& kind, int in, int out) const {
  size_t cells = TensorSize(Dim, static_cast<size_t>(in + out), 64);
  if (kind == "relation") return cells > 0 && cells < 20 ? (uint64_t(1) << cells) : 0;
  if (kind == "map") {
    size_t images = TensorSize(Dim, static_cast<size_t>(out), kCountLimit);
    size_t arguments = TensorSize(Dim, static_cast<size_t>(in), 64);
    uint64_t count = 1;
    for (size_t k = 0; k < arguments; k++) {
      if (images == 0 || count > kCountLimit / images) return 0;
      count *= images;
    }
    return count;
  }
  return 0;
}

TTensor TModel::Nth(const std::string& kind, int in, int out, uint64_t index) const {
  TTensor t = MakeTensor(Dim, Positions(in + out), 0);
  if (kind == "relation") {
    for (size_t k = 0; k < t.Data.size(); k++) t.Data[k] = (index >> k) & 1;
    return t;
  }
  // A map: for each argument, the index of its image is the next digit.
  size_t images = TensorSize(Dim, static_cast<size_t>(out), kCountLimit);
  size_t arguments = t.Data.size() / images;
  for (size_t x = 0; x < arguments; x++) {
    t.Data[x * images + index % images] = 1;
    index /= images;
  }
  return t;
}

namespace {

// The images of a map from arguments to images (numbered 0, 1, ...). When
// there are as many images as arguments, two draws in three are maps whose
// every argument runs into one long cycle: a cycle through all of them, or a
// tail of random length leading into a cycle through the rest. Laws about
// powers (f^a = f^b) fail at such maps unless the cycle's length divides b - a
// and the tail is shorter than a; uniform draws rarely give one.
std::vector<size_t> DrawMap(size_t arguments, size_t images, std::mt19937_64& random) {
  std::vector<size_t> image(arguments);
  const uint64_t style = random() % 3;
  if (arguments != images || arguments < 2 || style == 2) {
    for (size_t& y : image) y = random() % images;
    return image;
  }
  std::vector<size_t> order(arguments);
  for (size_t k = 0; k < arguments; k++) order[k] = k;
  std::shuffle(order.begin(), order.end(), random);
  // order[0] -> order[1] -> ... -> order[n - 1], which closes the cycle at
  // order[tail]: the tail is order[0 .. tail - 1].
  const size_t tail = style == 0 ? 0 : random() % (arguments - 1);
  for (size_t k = 0; k + 1 < arguments; k++) image[order[k]] = order[k + 1];
  image[order[arguments - 1]] = order[tail];
  return image;
}

}  // namespace

TTensor TModel::Draw(const std::string& kind, int in, int out, std::mt19937_64& random) const {
  TTensor t = MakeTensor(Dim, Positions(in + out), 0);
  const size_t arguments = TensorSize(Dim, static_cast<size_t>(in), kCountLimit);
  const size_t images = arguments ? t.Data.size() / arguments : 0;
  auto map = [&] {
    std::vector<size_t> image = DrawMap(arguments, images, random);
    for (size_t x = 0; x < arguments; x++) t.Data[x * images + image[x]] = 1;
  };
  if (kind == "relation") {
    // Relations of every density, and some that are maps: dense random
    // relations are almost all alike (their powers soon relate
    // everything), while laws about powers fail at sparse ones.
    const uint64_t style = random() % 4;
    if (style == 3) {
      map();
    } else {
      const uint64_t numerator = style + 1;  // density 1/4, 2/4 or 3/4
      for (uint32_t& x : t.Data) x = random() % 4 < numerator ? 1u : 0u;
    }
  } else if (kind == "map") {
    map();
  } else {
    for (uint32_t& x : t.Data) x = static_cast<uint32_t>(random() % Ring.Modulus);
  }
  return t;
}

TTheories::TTheories() {
  // The structure of the monoid and comonoid theories is drawn once, from a
  // fixed seed, so that every run checks the same models.
  std::mt19937_64 random(20240611);

  TTheory symmetric{
      "symmetric", "symmetric monoidal categories: wires, crossings and boxes", {}, "linear", {}};
  // Dimension 2 already tells any two wirings apart, and boxes drawn as
  // random linear maps satisfy no law beyond the symmetric monoidal ones.
  symmetric.Models.push_back(TModel("linear maps of dimension 2", PrimeRing(), 2));
  FTheories.push_back(symmetric);

  TTheory monoid{"monoid",
                 "a monoid and a comonoid, neither commutative, with no law between them",
                 {"symmetric"},
                 "linear",
                 {}};
  monoid.Models.push_back(Unrelated("2x2 matrices and their dual coalgebra, in random bases",
                                    MatrixAlgebra(), MatrixAlgebra(), random));
  FTheories.push_back(monoid);

  TTheory commutative{"commutative",
                      "a commutative monoid and a cocommutative comonoid, with no law between them",
                      {"monoid"},
                      "linear",
                      {}};
  auto cubic = [&random] {
    return CubicAlgebra(static_cast<long long>(random() % kPrime),
                        static_cast<long long>(random() % kPrime),
                        static_cast<long long>(random() % kPrime));
  };
  TAlgebra a = cubic();
  TAlgebra b = cubic();
  commutative.Models.push_back(
      Unrelated("polynomials modulo cubics and a dual coalgebra, in random bases", a, b, random));
  FTheories.push_back(commutative);

  TS3 s3;
  TModel groupS3 = GroupAlgebra(
      "the group algebra of the symmetric group S3", 6, [&](int a, int b) { return s3.Mul(a, b); },
      [&](int a) { return s3.Inverse(a); }, 0);

  TTheory hopf{
      "hopf",
      "Hopf algebras: a bialgebra with an antipode [S], neither commutative nor cocommutative",
      {"monoid"},
      "linear",
      {}};
  hopf.Models.push_back(Sweedler());
  hopf.Models.push_back(Taft());
  hopf.Models.push_back(groupS3);
  FTheories.push_back(hopf);

  TTheory abelian{"abelian",
                  "commutative and cocommutative Hopf algebras: abelian groups",
                  {"hopf", "commutative"},
                  "linear",
                  {}};
  // Exponents 3, 4 and the prime 13: a law about powers (the n-th Hopf power
  // is the counit followed by the unit) holds in all three only when 156
  // divides n.
  for (int q : {3, 4, 13}) {
    abelian.Models.push_back(GroupAlgebra(
        "the group algebra of the integers modulo " + std::to_string(q), q,
        [q](int a, int b) { return (a + b) % q; }, [q](int a) { return (q - a) % q; }, 0));
  }
  FTheories.push_back(abelian);

  TTheory frobenius{"frobenius",
                    "special commutative Frobenius algebras, with spiders '!' and ')'",
                    {"commutative"},
                    "linear",
                    {}};
  // Dimension 4: maps on 4 elements tell apart laws about powers that every
  // map on 3 elements satisfies (f^2 = f^8 fails for a cycle of length 4).
  TModel copying("copying basis vectors of dimension 4", PrimeRing(), 4);
  SetCopying(copying);
  frobenius.Models.push_back(copying);
  // Maps on 7 elements, for proofs about maps: their cycles and tails are
  // longer than any power a proof takes (every map on 4 elements has
  // f^4 = f^16).
  TModel copying7("copying basis vectors of dimension 7", PrimeRing(), 7);
  SetCopying(copying7);
  copying7.OnlyKind = "map";
  frobenius.Models.push_back(copying7);
  FTheories.push_back(frobenius);

  TTheory relations{"relations",
                    "relations between finite sets, with negation as frames",
                    {"frobenius"},
                    "relation",
                    {}};
  // Sets of 2, 3 and 4: relations on 4 elements tell apart laws about powers
  // that every relation on 3 elements satisfies (R^5 = R^11).
  for (int size : {2, 3, 4}) relations.Models.push_back(Relations(size));
  // Maps and relations on 7 elements, as in the Frobenius models: every
  // relation on 4 elements has R^10 = R^22 (its powers repeat from the 10th
  // on with a period dividing 12).
  relations.Models.push_back(Relations(7));
  relations.Models.back().OnlyKind = "map relation";
  FTheories.push_back(relations);

  TTheory logic = relations;
  logic.Name = "logic";
  logic.Summary = "first-order logic read in relations: wires are variables, frames negate";
  logic.Includes = {"relations"};
  // A domain of one element: "there are two different things" is false there.
  logic.Models.insert(logic.Models.begin(), Relations(1));
  // The formulas of logic are too wide for relations on 7 elements; maps
  // have them still.
  logic.Models.back().OnlyKind = "map";
  FTheories.push_back(logic);
}

const TTheory* TTheories::Find(const std::string& name) const {
  for (const TTheory& theory : FTheories) {
    if (theory.Name == name) return &theory;
  }
  return nullptr;
}

bool TTheories::Includes(const std::string& outer, const std::string& inner) const {
  if (outer == inner) return true;
  const TTheory* theory = Find(outer);
  if (!theory) return false;
  for (const std::string& included : theory->Includes) {
    if (Includes(included, inner)) return true;
  }
  return false;
}
