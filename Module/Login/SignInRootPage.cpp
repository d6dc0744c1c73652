#include "Module/Login/SignInRootPage.h"

#include "Module/Login/Velkor/Controller/VelkorLoginViewController.h"

std::shared_ptr<Ruvane::ViewController> makeSignInRootPage(ProductLineType line) {
    switch (line) {
    case ProductLineType::velkor:
    case ProductLineType::national:
    case ProductLineType::brenvikOversea:
        break;
    }
    return std::make_shared<VelkorLoginViewController>();
}
